#pragma once

#include "film/Demuxer.h"
#include "film/VideoDecoder.h"

#include <QString>

namespace tavo {

// One open film read picture by picture in display order: the demuxer's video packets go into
// the decoder until it gives out a picture.
class PictureReader {
public:
    // Opens the film's container and its decoder; throws EMCIDeviceError.
    explicit PictureReader(const QString& absolutePath);

    Demuxer& demuxer() { return demuxer_; }
    const Demuxer& demuxer() const { return demuxer_; }
    VideoDecoder& decoder() { return decoder_; }

    // The next picture; false when the film has no more from here.
    bool next(AVFrame* frame);
    // Moves the demuxer and drops what the decoder holds; false when the container refuses.
    bool seekToByte(int64_t position);
    bool seekToTimestamp(int64_t timestamp);

private:
    Demuxer demuxer_;
    VideoDecoder decoder_;
    PacketPtr packet_;
};

} // namespace tavo
