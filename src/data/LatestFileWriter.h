#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tavo {

// Writes files on a thread of its own, so the caller never waits for the disk. Only the newest
// job counts: a job that has not begun when the next one is given is dropped. Each write
// replaces the file all or nothing; a write that fails is let go (the next one may succeed).
class LatestFileWriter {
public:
    LatestFileWriter();
    // Finishes the job that runs and the one waiting.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter&) = delete;
    LatestFileWriter& operator=(const LatestFileWriter&) = delete;

    void write(const QString& path, const QByteArray& bytes);
    // Returns once every job given so far is done.
    void wait();

private:
    struct Job {
        QString path;
        QByteArray bytes;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace tavo
