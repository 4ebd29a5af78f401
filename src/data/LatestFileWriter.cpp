#include "data/LatestFileWriter.h"

#include "data/ReplaceFile.h"

namespace tavo {

LatestFileWriter::LatestFileWriter() : thread_([this] { run(); }) {}

LatestFileWriter::~LatestFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LatestFileWriter::write(const QString& path, const QByteArray& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = Job{path, bytes};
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
        if (!waiting_)
            return;
        const Job job = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        try {
            ReplaceFileContents(job.path, job.bytes);
        } catch (const std::exception&) {
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace tavo
