#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tavo {

// Writes files on a thread of its own, so the caller never waits for the disk. Only the newest
// job counts: a job that has not begun when the next one is given is dropped. Each write
// replaces the file all or nothing; a write that fails is reported to `done` (on the writer's
// thread) and let go: the next one may succeed.
class LatestFileWriter {
public:
    // Told after each job, on the writer's thread: the path and, when it failed, why.
    using Done = std::function<void(const QString& path, const std::optional<QString>& error)>;

    explicit LatestFileWriter(Done done = {});
    // Finishes the job that runs and the one waiting.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter&) = delete;
    LatestFileWriter& operator=(const LatestFileWriter&) = delete;

    void write(const QString& path, const QByteArray& bytes);
    // The same with the bytes made on the writer's thread, so that the caller waits for
    // neither the disk nor the text (`make` must own everything it reads).
    void write(const QString& path, std::function<QByteArray()> make);
    // Returns once every job given so far is done.
    void wait();

private:
    struct Job {
        QString path;
        std::function<QByteArray()> make;
    };
    void run();

    Done done_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace tavo
