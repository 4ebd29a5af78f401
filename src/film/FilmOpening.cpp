/*
 * Opens a film on a worker thread and keeps the outcome, film and first picture or exception,
 * under the mutex. take() joins the worker before handing it over, while cancelling only raises a
 * flag in the shared control.
 */
#include "film/FilmOpening.h"

#include "core/Errors.h"
#include "film/FilmMessages.h"
#include "film/FilmSource.h"

namespace tavo {

// The lambda copies both arguments, as the worker may outlive the caller's. thread_ is declared
// last, so the other members exist before run() starts.
FilmOpening::FilmOpening(const QString& absolutePath, QSize maxDisplaySize)
    : thread_([this, absolutePath, maxDisplaySize] { run(absolutePath, maxDisplaySize); }) {}

FilmOpening::~FilmOpening() {
    control_.cancelled = true;
    if (thread_.joinable())
        thread_.join();
}

void FilmOpening::run(const QString& path, QSize maxDisplaySize) {
    std::unique_ptr<FilmSource> source;
    QImage first;
    std::exception_ptr failure;
    try {
        source = FilmSource::open(path, maxDisplaySize, &control_);
        if (source->frameCount() > 0)
            first = source->frame(0);
    } catch (...) {
        failure = std::current_exception();
        // Reached also when only the first picture fails: a failure never comes with a film.
        source.reset();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source_ = std::move(source);
        first_ = std::move(first);
        failure_ = failure;
        done_ = true;
    }
    ended_.notify_all();
}

bool FilmOpening::waitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, time, [this] { return done_; });
}

bool FilmOpening::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

void FilmOpening::cancel() {
    control_.cancelled = true;
}

std::unique_ptr<FilmSource> FilmOpening::take(QImage* first) {
    if (thread_.joinable())
        thread_.join();
    // Tested before failure_, so a cancelled open reports the cancel whatever error it ended with.
    if (control_.cancelled)
        throw EMCIDeviceError(filmmessages::openCancelled());
    if (failure_)
        std::rethrow_exception(failure_);
    *first = std::move(first_);
    return std::move(source_);
}

} // namespace tavo
