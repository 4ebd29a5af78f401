/*
 * Hands jobs to one worker thread through a single slot, waiting_, which mutex_ guards together
 * with busy_ and ending_. write fills the slot, run empties it and works with the lock released,
 * and changed_ wakes both run and wait.
 */
#include "data/LatestFileWriter.h"

#include "core/Errors.h"
#include "data/ReplaceFile.h"

namespace tavo {

// thread_ is declared last, so the other members exist before run starts.
LatestFileWriter::LatestFileWriter(Done done)
    : done_(std::move(done)), thread_([this] { run(); }) {}

LatestFileWriter::~LatestFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LatestFileWriter::write(const QString& path, const QByteArray& bytes) {
    write(path, [bytes] { return bytes; });
}

void LatestFileWriter::write(const QString& path, std::function<QByteArray()> make) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Overwriting the slot is what drops a job that has not begun.
        waiting_ = Job{path, std::move(make)};
    }
    changed_.notify_all();
}

void LatestFileWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !busy_; });
}

void LatestFileWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || ending_; });
        // ending_ alone does not stop the loop: a waiting job is still written.
        if (!waiting_)
            return;
        const Job job = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        std::optional<QString> error;
        try {
            ReplaceFileContents(job.path, job.make());
        } catch (const TavoError& failure) {
            error = failure.message();
        } catch (const std::exception& failure) {
            error = QString::fromLocal8Bit(failure.what());
        }
        // Called without the lock but with busy_ still set, so wait returns only after this call;
        // done_ must therefore not call wait.
        if (done_)
            done_(job.path, error);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace tavo
