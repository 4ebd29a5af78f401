#pragma once

#include "film/LibavPointers.h"

#include <QSize>
#include <QString>
#include <atomic>
#include <chrono>

namespace tavo {

// The container of one open film file, reduced to its video stream. Only a local file of a
// known container is read, and nothing the file names outside itself. Every failure throws
// EMCIDeviceError.
class Demuxer {
public:
    using Clock = std::chrono::steady_clock;

    // `absolutePath` must be absolute. Opening is bounded in time, and cancelled when
    // `cancelled` (may be null) is raised.
    explicit Demuxer(const QString& absolutePath, const std::atomic<bool>* cancelled = nullptr);
    ~Demuxer();
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVFormatContext* format() const { return format_.get(); }
    AVStream* stream() const { return stream_; }

    // True for containers whose every packet carries a trustworthy presentation time.
    bool hasReliableTimestamps() const;
    // True for containers whose timestamps tell when each picture was taken; AVI numbers its
    // pictures at an even rate instead.
    bool stampsPresentationTimes() const;
    // True when seeking by byte position is the way to reach a place in the file.
    bool seeksByBytes() const;

    // The stream's coded picture size, its turn for display (0, 90, 180 or 270 degrees
    // clockwise) and the shape of its pixels.
    QSize codedSize() const;
    int clockwiseRotation() const;
    AVRational sampleAspectRatio() const;
    // The film's nominal rate, or the average over `pictures` when the container names none.
    double nominalRate(int pictures) const;

    // From now on, reading fails once `budget` has passed.
    void setTimeBudget(std::chrono::milliseconds budget);
    // While `cancelled` is set to a flag, reading fails once the flag is raised (from any
    // thread); null: reading is not cancelled.
    void setCancelFlag(const std::atomic<bool>* cancelled) { cancelled_ = cancelled; }
    // Throws when the time budget is spent or the reading was cancelled.
    void checkTime() const;

    // How far reading has come, of how many bytes (-1 when unknown).
    int64_t bytesRead() const;
    int64_t fileSize() const;

    // The next packet of the video stream; false at the end of the file.
    bool nextPacket(AVPacket* packet);
    // Moves to a place in the file; false when the container refuses.
    bool seekToByte(int64_t position);
    bool seekToTimestamp(int64_t timestamp);

private:
    static int interrupted(void* self);
    void throwIfCancelled() const;

    InputContextPtr format_;
    AVStream* stream_ = nullptr;
    Clock::time_point deadline_;
    const std::atomic<bool>* cancelled_ = nullptr;
};

} // namespace tavo
