#pragma once

#include "film/OpenControl.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace tavo {

class FilmSource;

// One film being opened on a worker thread, up to its first picture. The thread that started
// it waits for it, follows its progress, may cancel it, and takes the result.
class FilmOpening {
public:
    FilmOpening(const QString& absolutePath, QSize maxDisplaySize);
    // Cancels an open still running and waits for its thread.
    ~FilmOpening();
    FilmOpening(const FilmOpening&) = delete;
    FilmOpening& operator=(const FilmOpening&) = delete;

    // Waits up to `time`; true once the open has ended.
    bool waitFor(std::chrono::milliseconds time);
    bool done() const;
    // Of the film's bytes read so far.
    int permille() const { return control_.permille.load(); }
    // The open fails with "cancelled", even if it has just succeeded.
    void cancel();

    // Waits for the end; gives the film and its first picture, or throws what made the open
    // fail (EMCIDeviceError).
    std::unique_ptr<FilmSource> take(QImage* first);

private:
    void run(const QString& path, QSize maxDisplaySize);

    OpenControl control_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::unique_ptr<FilmSource> source_;
    QImage first_;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace tavo
