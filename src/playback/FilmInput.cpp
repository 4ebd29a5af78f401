/*
 * Opens a local film file, checks its container, size and codec against fixed limits, and reads it
 * packet by packet or picture by picture. The constructor does all the opening and throws with a
 * message for the user when a step fails. Reading and seeking share one demuxer and one decoder,
 * so nextPacket() and nextPicture() take from the same stream of packets. One deadline, set by
 * setTimeBudget(), bounds both the blocking calls inside libavformat and the packet loop here.
 */
#include "playback/FilmInput.h"

#include "core/Errors.h"
#include "playback/FilmMessages.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/log.h>
}

#include <cstring>
#include <mutex>

namespace tavo {
namespace {

// Containers a camera, a phone or an old MPEG tool writes. Everything else (playlists,
// concatenation lists, image sequences, network formats) is refused before it is read.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,avi,mpeg,mpegvideo,matroska,webm,mpegts";
constexpr const char* kDecoders = "mpeg1video,mpeg2video,mpeg4,h264,hevc,vp8,vp9,libdav1d,mjpeg";

// Pictures beyond these bounds are refused: no camera writes them, and they would only serve
// to exhaust memory.
constexpr int kMaxSide = 8192;
// Bounds the area as well as the sides: 8192 x 8192 passes kMaxSide but has 67108864 pixels, above
// the 35651584 allowed here.
constexpr int64_t kMaxPixels = int64_t(8192) * 4352;

// Covers opening and probing together, and stays in force for later reads until setTimeBudget() is
// called again.
constexpr std::chrono::seconds kOpenBudget{10};

void quietLibav() {
    static std::once_flag once;
    // Damaged pictures after a seek into an open group are expected; their warnings are noise.
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// A demuxer's name may itself be a list, such as "matroska,webm"; av_match_list splits both sides
// at commas, so one common entry is enough.
bool nameIn(const char* name, std::initializer_list<const char*> list) {
    for (const char* entry : list)
        if (av_match_list(name, entry, ',') > 0)
            return true;
    return false;
}

// Turns a libav error into a message for the user. AVERROR_EXIT is what libav returns when
// interrupted() stopped it, hence the message about time; errors without a case of their own count
// as an unsupported format.
[[noreturn]] void failOpen(int err) {
    if (err == AVERROR(ENOENT))
        throw EMCIDeviceError(filmmessages::fileNotFound());
    if (err == AVERROR(EACCES) || err == AVERROR(EPERM))
        throw EMCIDeviceError(filmmessages::fileNotReadable());
    if (err == AVERROR_EXIT)
        throw EMCIDeviceError(filmmessages::tooSlow());
    if (err == AVERROR(ENOMEM))
        throw EMCIDeviceError(filmmessages::outOfMemory());
    throw EMCIDeviceError(filmmessages::formatNotSupported());
}

// Cover art is stored as a video stream with one attached picture. If libav's best choice is such
// a stream, the first real video stream is taken; null when there is none.
AVStream* pickVideoStream(AVFormatContext* format) {
    AVStream* best = nullptr;
    const int found = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (found >= 0 && !(format->streams[found]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return format->streams[found];
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* s = format->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) && !best)
            best = s;
    }
    return best;
}

const AVCodec* pickDecoder(AVCodecID id) {
    // FFmpeg's own AV1 decoder needs hardware; the dav1d wrapper decodes in software.
    if (id == AV_CODEC_ID_AV1)
        return avcodec_find_decoder_by_name("libdav1d");
    const AVCodec* codec = avcodec_find_decoder(id);
    if (codec && av_match_list(codec->name, kDecoders, ',') > 0)
        return codec;
    return nullptr;
}

} // namespace

FilmInput::FilmInput(const QString& absolutePath) : packet_(allocatePacket()) {
    quietLibav();
    setTimeBudget(kOpenBudget);

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    // Set before opening, so that the deadline holds for the very first read. The context keeps
    // this pointer, so the object must stay at its address while the context lives.
    raw->interrupt_callback.callback = &FilmInput::interrupted;
    raw->interrupt_callback.opaque = this;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "codec_whitelist", kDecoders, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);      // no data references to other files
    av_dict_set(&options, "use_absolute_path", "0", 0); // nor absolute ones
    // The "file:" prefix makes sure no other protocol is guessed from the name.
    const QByteArray url = QByteArrayLiteral("file:") + absolutePath.toUtf8();
    // On success the dictionary holds the options nobody used, on failure it may hold them too; it
    // is freed before the result is looked at.
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        failOpen(opened); // avformat_open_input has freed `raw`
    // From here on format_ owns the context, and a throw further down releases it.
    format_.reset(raw);

    const int info = avformat_find_stream_info(format_.get(), nullptr);
    if (info < 0)
        failOpen(info);
    stream_ = pickVideoStream(format_.get());
    if (!stream_)
        throw EMCIDeviceError(filmmessages::noVideo());
    // The demuxer drops the packets of sound and other streams itself, so nextPacket() rarely has
    // to skip one.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (format_->streams[i] != stream_)
            format_->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters* par = stream_->codecpar;
    // Checked before a decoder is set up, so that a film without a known picture size or with too
    // large a one is refused early.
    if (par->width <= 0 || par->height <= 0)
        throw EMCIDeviceError(filmmessages::formatNotSupported());
    if (par->width > kMaxSide || par->height > kMaxSide ||
        int64_t(par->width) * par->height > kMaxPixels)
        throw EMCIDeviceError(filmmessages::pictureTooLarge());

    const AVCodec* codec = pickDecoder(par->codec_id);
    if (!codec)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    if (avcodec_parameters_to_context(decoder_.get(), par) < 0)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
    decoder_->pkt_timebase = stream_->time_base;
    decoder_->thread_count = 2;
    decoder_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    AVDictionary* codecOptions = nullptr;
    av_dict_set(&codecOptions, "codec_whitelist", kDecoders, 0);
    // The container's size was checked above, but the coded stream may state another or change it
    // midway; the decoder applies this bound to its own sizes.
    av_dict_set_int(&codecOptions, "max_pixels", kMaxPixels, 0);
    const int codecOpened = avcodec_open2(decoder_.get(), codec, &codecOptions);
    av_dict_free(&codecOptions);
    if (codecOpened < 0)
        throw EMCIDeviceError(filmmessages::codecNotSupported());
}

FilmInput::~FilmInput() = default;

bool FilmInput::hasReliableTimestamps() const {
    return nameIn(format_->iformat->name, {"mov", "matroska"});
}

bool FilmInput::seeksByBytes() const {
    return nameIn(format_->iformat->name, {"mpeg", "mpegvideo", "mpegts"});
}

// The budget runs from this call, not from the first read: 10 seconds set now end 10 seconds from
// now, however much was read in between.
void FilmInput::setTimeBudget(std::chrono::milliseconds budget) {
    deadline_ = Clock::now() + budget;
}

// libavformat polls this during blocking work; a nonzero result makes the running call give up
// with an error.
int FilmInput::interrupted(void* self) {
    return Clock::now() > static_cast<FilmInput*>(self)->deadline_ ? 1 : 0;
}

void FilmInput::checkTime() const {
    if (Clock::now() > deadline_)
        throw EMCIDeviceError(filmmessages::tooSlow());
}

bool FilmInput::nextPacket(AVPacket* packet) {
    for (;;) {
        checkTime();
        // Releases the packet of the round before, which may belong to another stream, before it
        // is filled again.
        av_packet_unref(packet);
        const int read = av_read_frame(format_.get(), packet);
        if (read < 0) {
            // A read stopped by interrupted() fails just as the end of the film does. Without this
            // second check a slow disk would pass for a short film.
            checkTime();
            return false; // the end, or damage that ends the film here
        }
        if (packet->stream_index == stream_->index)
            return true;
    }
}

// Asks the decoder first and reads a packet only when it has no picture ready. At the end of the
// packets an empty one starts draining, and the loop goes on until the pictures held back for
// reordering are out.
bool FilmInput::nextPicture(AVFrame* frame) {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), frame);
        if (received == 0)
            return true;
        // Any other error is a broken picture: the decoder goes on with the next packet.
        if (received == AVERROR_EOF || draining_)
            return false;
        if (nextPacket(packet_.get())) {
            // The observer sees a packet before the decoder does. FilmIndex::fromFingerprints()
            // needs this order: the key packet's time must be noted before its picture comes out
            // and is looked up by byte position.
            if (observer_)
                observer_(*packet_);
            avcodec_send_packet(decoder_.get(), packet_.get()); // a damaged packet is skipped
            av_packet_unref(packet_.get());
        } else {
            avcodec_send_packet(decoder_.get(), nullptr);
            draining_ = true;
        }
    }
}

// The decoder is flushed and draining ended even if the seek fails. With draining_ left set,
// nextPicture() would report the end at once after a seek back from the end of the film.
bool FilmInput::seekToByte(int64_t position) {
    const bool ok = av_seek_frame(format_.get(), -1, position, AVSEEK_FLAG_BYTE) >= 0;
    avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    return ok;
}

bool FilmInput::seekToTimestamp(int64_t timestamp) {
    // The timestamp is in the time base of the video stream, since that stream's index is given.
    // The backward flag asks for a key picture at or before it, so that decoding can reach the
    // wanted picture going forward.
    const bool ok =
        av_seek_frame(format_.get(), stream_->index, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
    avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    return ok;
}

} // namespace tavo
