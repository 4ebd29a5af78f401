/*
 * Wraps one libavcodec context in a send and receive cycle. The caller receives until NeedsPacket,
 * sends one packet and receives again; after sendEnd() it receives until Ended. draining_
 * remembers that the end was sent, and only flush() makes the decoder ready for packets again.
 */
#include "film/VideoDecoder.h"

#include "core/Errors.h"
#include "film/Demuxer.h"
#include "film/FilmLimits.h"
#include "film/FilmMessages.h"

extern "C" {
#include <libavutil/avstring.h>
}

namespace tavo {
namespace {

// Null when the codec is not on the list or the libavcodec in use was built without the decoder,
// which the constructor reports as an unsupported codec.
const AVCodec* pickDecoder(AVCodecID id) {
    // FFmpeg's own AV1 decoder needs hardware; the dav1d wrapper decodes in software.
    if (id == AV_CODEC_ID_AV1)
        return avcodec_find_decoder_by_name("libdav1d");
    const AVCodec* codec = avcodec_find_decoder(id);
    if (codec && av_match_list(codec->name, filmlimits::kDecoders, ',') > 0)
        return codec;
    return nullptr;
}

} // namespace

VideoDecoder::VideoDecoder(const Demuxer& demuxer) {
    const AVStream* stream = demuxer.stream();
    const AVCodec* codec = pickDecoder(stream->codecpar->codec_id);
    if (!codec)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
    context_.reset(avcodec_alloc_context3(codec));
    if (!context_)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    if (avcodec_parameters_to_context(context_.get(), stream->codecpar) < 0)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
    context_->pkt_timebase = stream->time_base;
    context_->thread_count = 2;
    // Frame threads hold pictures back, so the last ones come out only after sendEnd().
    context_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", filmlimits::kDecoders, 0);
    // The decoder checks this against the size in the stream itself, which may differ from what
    // the container states.
    av_dict_set_int(&options, "max_pixels", filmlimits::kMaxPixels, 0);
    const int opened = avcodec_open2(context_.get(), codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not opening worked.
    av_dict_free(&options);
    if (opened < 0)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::send(const AVPacket* packet) {
    avcodec_send_packet(context_.get(), packet);
}

void VideoDecoder::sendEnd() {
    avcodec_send_packet(context_.get(), nullptr);
    draining_ = true;
}

VideoDecoder::Received VideoDecoder::receive(AVFrame* frame) {
    const int received = avcodec_receive_frame(context_.get(), frame);
    if (received == 0)
        return Received::Picture;
    // While draining no packet can follow, so an error ends the film too; NeedsPacket would make
    // the caller's loop read on past the end.
    if (received == AVERROR_EOF || draining_)
        return Received::Ended;
    return Received::NeedsPacket;
}

// Without clearing draining_, the first receive() after a seek would report the end before a
// packet was sent.
void VideoDecoder::flush() {
    avcodec_flush_buffers(context_.get());
    draining_ = false;
}

} // namespace tavo
