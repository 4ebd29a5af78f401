#pragma once

#include "film/LibavPointers.h"

#include <QSize>
#include <QString>
#include <chrono>

namespace tavo {

// The container of one open film file, reduced to its video stream. Only a local file of a
// known container is read, and nothing the file names outside itself. Every failure throws
// EMCIDeviceError.
class Demuxer {
public:
    using Clock = std::chrono::steady_clock;

    // `absolutePath` must be absolute. Opening is bounded in time.
    explicit Demuxer(const QString& absolutePath);
    ~Demuxer();
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVFormatContext* format() const { return format_.get(); }
    AVStream* stream() const { return stream_; }

    // True for containers whose every packet carries a trustworthy presentation time.
    bool hasReliableTimestamps() const;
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
    // Throws when the time budget is spent.
    void checkTime() const;

    // The next packet of the video stream; false at the end of the file.
    bool nextPacket(AVPacket* packet);
    // Moves to a place in the file; false when the container refuses.
    bool seekToByte(int64_t position);
    bool seekToTimestamp(int64_t timestamp);

private:
    static int interrupted(void* self);

    InputContextPtr format_;
    AVStream* stream_ = nullptr;
    Clock::time_point deadline_;
};

} // namespace tavo
