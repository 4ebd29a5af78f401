#pragma once

#include "film/LibavPointers.h"

namespace tavo {

class Demuxer;

// The decoder of a demuxer's video stream: packets go in, pictures come out in display order.
// Only the decoders of known camera formats are opened; failures throw EMCIDeviceError.
class VideoDecoder {
public:
    enum class Received { Picture, NeedsPacket, Ended };

    explicit VideoDecoder(const Demuxer& demuxer);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    AVCodecContext* context() const { return context_.get(); }

    // Hands the decoder the next packet; a damaged one is skipped.
    void send(const AVPacket* packet);
    // Tells the decoder that no packet follows, so that it gives out what it holds back.
    void sendEnd();
    // The next picture, if the decoder has one. A broken picture counts as needing a packet:
    // the decoder goes on with the next one.
    Received receive(AVFrame* frame);
    // Drops every picture the decoder holds, as after a seek of the demuxer.
    void flush();

private:
    CodecContextPtr context_;
    bool draining_ = false;
};

} // namespace tavo
