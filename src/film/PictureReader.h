#pragma once

#include "film/Demuxer.h"
#include "film/VideoDecoder.h"

#include <QString>
#include <deque>
#include <memory>

namespace tavo {

class PacketIndex;
class PacketTagger;
struct SeekPoint;

// One open film read picture by picture in display order: the demuxer's video packets go into
// the decoder until it gives out a picture.
class PictureReader {
public:
    // Opens the film's container and its decoder; throws EMCIDeviceError. Opening is
    // cancelled when `cancelled` (may be null) is raised.
    explicit PictureReader(const QString& absolutePath,
                           const std::atomic<bool>* cancelled = nullptr);
    ~PictureReader();

    Demuxer& demuxer() { return demuxer_; }
    const Demuxer& demuxer() const { return demuxer_; }
    VideoDecoder& decoder() { return decoder_; }

    // From now on every packet goes to the decoder marked with its picture's number from
    // `index`, which the decoder hands out as the picture's presentation time.
    void markPackets(std::shared_ptr<const PacketIndex> index);

    // The next picture; false when the film has no more from here.
    bool next(AVFrame* frame);
    // Moves to a seek point, by its byte position or by its timestamp, and drops what the
    // decoder holds; false when the container refuses.
    bool seekTo(const SeekPoint& point, bool byBytes);
    bool seekToTimestamp(int64_t timestamp);

private:
    void feedDecoder();
    void dropPending();

    Demuxer demuxer_;
    VideoDecoder decoder_;
    PacketPtr packet_;
    std::unique_ptr<PacketTagger> tagger_;
    std::deque<PacketPtr> ready_; // marked packets waiting for the decoder
};

} // namespace tavo
