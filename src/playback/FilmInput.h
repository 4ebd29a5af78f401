#pragma once

#include "playback/LibavPointers.h"

#include <QString>
#include <chrono>
#include <functional>

namespace tavo {

// One open film file: demuxer and video decoder, set up so that only a local file of a known
// container and a known video codec is read. Every failure throws EMCIDeviceError.
class FilmInput {
public:
    using Clock = std::chrono::steady_clock;

    // `absolutePath` must be absolute. Opening is bounded in time.
    explicit FilmInput(const QString& absolutePath);
    ~FilmInput();
    FilmInput(const FilmInput&) = delete;
    FilmInput& operator=(const FilmInput&) = delete;

    AVFormatContext* format() const { return format_.get(); }
    AVStream* stream() const { return stream_; }
    AVCodecContext* decoder() const { return decoder_.get(); }
    // True for containers whose every packet carries a trustworthy presentation time.
    bool hasReliableTimestamps() const;
    // True when seeking by byte position is the way to reach a place in the file.
    bool seeksByBytes() const;

    // From now on, reading and decoding fail once `budget` has passed.
    void setTimeBudget(std::chrono::milliseconds budget);

    // Called with every video packet that nextPicture() reads, before it is decoded.
    void setPacketObserver(std::function<void(const AVPacket&)> observer) {
        observer_ = std::move(observer);
    }

    // The next packet of the video stream, demuxing only; false at the end of the file.
    bool nextPacket(AVPacket* packet);
    // The next decoded picture; false when the film has no more.
    bool nextPicture(AVFrame* frame);
    // Moves the demuxer and drops the decoder's state; false when the container refuses.
    bool seekToByte(int64_t position);
    bool seekToTimestamp(int64_t timestamp);

private:
    static int interrupted(void* self);
    void checkTime() const;

    InputContextPtr format_;
    CodecContextPtr decoder_;
    PacketPtr packet_;
    AVStream* stream_ = nullptr;
    Clock::time_point deadline_;
    std::function<void(const AVPacket&)> observer_;
    bool draining_ = false;
};

} // namespace tavo
