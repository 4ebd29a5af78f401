/*
 * Opens a film file with libavformat, picks its video stream and hands out that stream's packets.
 * The constructor opens and probes the file, discards the other streams and refuses oversized
 * pictures, so a finished object has a stream_ that the queries can rely on. One deadline and an
 * optional cancel flag govern the reading: libav polls them through interrupted(), which can only
 * make a call fail, and checkTime() or throwIfCancelled() turns that into an exception. The
 * deadline set for opening stays in force until setTimeBudget() replaces it.
 */
#include "film/Demuxer.h"

#include "core/Errors.h"
#include "film/FilmLimits.h"
#include "film/FilmMessages.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <mutex>

namespace tavo {
namespace {

// Containers a camera, a phone, a screen recorder or an old MPEG tool writes (ASF for
// WMV). Everything else (playlists, concatenation lists, image sequences, network
// formats) is refused before it is read.
constexpr const char* kFormats =
    "mov,mp4,m4a,3gp,3g2,mj2,avi,mpeg,mpegvideo,matroska,webm,mpegts,asf";

// Shared by opening and probing, since the constructor sets the deadline only once.
constexpr std::chrono::seconds kOpenBudget{10};

void quietLibav() {
    static std::once_flag once;
    // Damaged pictures after a seek into an open group are expected; their warnings are noise.
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// libav gives a demuxer's name as a comma-separated list of aliases, such as "matroska,webm", so
// one matching entry is enough and a plain string comparison would miss it.
bool nameIn(const char* name, std::initializer_list<const char*> list) {
    for (const char* entry : list)
        if (av_match_list(name, entry, ',') > 0)
            return true;
    return false;
}

[[noreturn]] void failOpen(int err) {
    if (err == AVERROR(ENOENT))
        throw EMCIDeviceError(filmmessages::fileNotFound());
    if (err == AVERROR(EACCES) || err == AVERROR(EPERM))
        throw EMCIDeviceError(filmmessages::fileNotReadable());
    // The error libav returns when interrupted() stopped it. The constructor rules out cancelling
    // before it calls this, which leaves the deadline as the cause.
    if (err == AVERROR_EXIT)
        throw EMCIDeviceError(filmmessages::tooSlow());
    if (err == AVERROR(ENOMEM))
        throw EMCIDeviceError(filmmessages::outOfMemory());
    throw EMCIDeviceError(filmmessages::formatNotSupported());
}

AVStream* pickVideoStream(AVFormatContext* format) {
    AVStream* best = nullptr;
    const int found = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Cover art is stored as a video stream too. If libav's choice is such a picture, the loop
    // below takes the first video stream that is not; null means there is none.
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

} // namespace

Demuxer::Demuxer(const QString& absolutePath, const std::atomic<bool>* cancelled)
    : cancelled_(cancelled) {
    quietLibav();
    setTimeBudget(kOpenBudget);

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    // Set before opening, so that the open itself can be interrupted. The context keeps the
    // address of this object, which therefore must not be copied or moved.
    raw->interrupt_callback.callback = &Demuxer::interrupted;
    raw->interrupt_callback.opaque = this;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "codec_whitelist", filmlimits::kDecoders, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);      // no data references to other files
    av_dict_set(&options, "use_absolute_path", "0", 0); // nor absolute ones
    // The "file:" prefix makes sure no other protocol is guessed from the name.
    const QByteArray url = QByteArrayLiteral("file:") + absolutePath.toUtf8();
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        throwIfCancelled();
        failOpen(opened); // avformat_open_input has freed `raw`
    }
    format_.reset(raw);

    const int info = avformat_find_stream_info(format_.get(), nullptr);
    if (info < 0) {
        throwIfCancelled();
        failOpen(info);
    }
    stream_ = pickVideoStream(format_.get());
    if (!stream_)
        throw EMCIDeviceError(filmmessages::noVideo());
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (format_->streams[i] != stream_)
            format_->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters* par = stream_->codecpar;
    if (par->width <= 0 || par->height <= 0)
        throw EMCIDeviceError(filmmessages::formatNotSupported());
    // Multiplied in 64 bits, as the product of two int sides could overflow.
    if (par->width > filmlimits::kMaxSide || par->height > filmlimits::kMaxSide ||
        int64_t(par->width) * par->height > filmlimits::kMaxPixels)
        throw EMCIDeviceError(filmmessages::pictureTooLarge());
}

Demuxer::~Demuxer() = default;

bool Demuxer::hasReliableTimestamps() const {
    return nameIn(format_->iformat->name, {"mov", "matroska"});
}

bool Demuxer::stampsPresentationTimes() const {
    return !nameIn(format_->iformat->name, {"avi"});
}

bool Demuxer::seeksByBytes() const {
    return nameIn(format_->iformat->name, {"mpeg", "mpegvideo", "mpegts"});
}

QSize Demuxer::codedSize() const {
    return QSize(stream_->codecpar->width, stream_->codecpar->height);
}

int Demuxer::clockwiseRotation() const {
    const uint8_t* matrix = av_stream_get_side_data(stream_, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise =
        av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    // The matrix gives the turn counterclockwise, hence the minus. A turn of 90 gives quarter -1;
    // the remainder keeps that sign, so 4 is added before the second remainder: 3, or 270 degrees
    // clockwise.
    const int quarter = int(std::lround(-counterClockwise / 90.0));
    return ((quarter % 4) + 4) % 4 * 90;
}

AVRational Demuxer::sampleAspectRatio() const {
    return av_guess_sample_aspect_ratio(format_.get(), stream_, nullptr);
}

double Demuxer::nominalRate(int pictures) const {
    // The average rate goes first; an unset rate or one of 1000 and more is passed over.
    for (AVRational rate : {stream_->avg_frame_rate, stream_->r_frame_rate})
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) < 1000)
            return av_q2d(rate);
    // The duration counts in units of AV_TIME_BASE, a millionth of a second: 60 pictures over
    // 2000000 units give 30 per second.
    if (format_->duration > 0 && pictures > 1)
        return pictures / (double(format_->duration) / AV_TIME_BASE);
    return 25.0;
}

void Demuxer::setTimeBudget(std::chrono::milliseconds budget) {
    deadline_ = Clock::now() + budget;
}

// Called from inside libav's C code, so it reports by its return value instead of throwing; 1
// aborts the blocking call.
int Demuxer::interrupted(void* self) {
    const auto* demuxer = static_cast<Demuxer*>(self);
    if (demuxer->cancelled_ && demuxer->cancelled_->load(std::memory_order_relaxed))
        return 1;
    return Clock::now() > demuxer->deadline_ ? 1 : 0;
}

void Demuxer::throwIfCancelled() const {
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed))
        throw EMCIDeviceError(filmmessages::openCancelled());
}

void Demuxer::checkTime() const {
    // Checked before the deadline, so that a cancelled reading is reported as cancelled even when
    // its time has run out as well.
    throwIfCancelled();
    if (Clock::now() > deadline_)
        throw EMCIDeviceError(filmmessages::tooSlow());
}

int64_t Demuxer::bytesRead() const {
    return format_->pb ? avio_tell(format_->pb) : -1;
}

int64_t Demuxer::fileSize() const {
    return format_->pb ? avio_size(format_->pb) : -1;
}

bool Demuxer::nextPacket(AVPacket* packet) {
    for (;;) {
        checkTime();
        // Releases the packet of the previous turn or call, so the caller can pass the same one
        // again, but must take its own reference to data it wants to keep.
        av_packet_unref(packet);
        const int read = av_read_frame(format_.get(), packet);
        if (read < 0) {
            // An interrupted read fails just like the end of the file. Without this second check,
            // a timeout or a cancel would pass for a shorter film.
            checkTime();
            return false; // the end, or damage that ends the film here
        }
        if (packet->stream_index == stream_->index)
            return true;
    }
}

bool Demuxer::seekToByte(int64_t position) {
    return av_seek_frame(format_.get(), -1, position, AVSEEK_FLAG_BYTE) >= 0;
}

bool Demuxer::seekToTimestamp(int64_t timestamp) {
    // With a stream index given, the timestamp counts in that stream's time base. The backward
    // flag asks for a keyframe at or before it, so decoding can start there and run up to the
    // wanted picture.
    return av_seek_frame(format_.get(), stream_->index, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

} // namespace tavo
