/*
 * Turns a sequence of pictures into a film file through libavcodec and libavformat. The
 * constructor checks the options, opens encoder and container and writes the file header, so a
 * constructed writer is ready for pictures. `write` converts a picture to the encoder's pixel
 * format, gives it the next time stamp and hands it to `Impl::send`, which moves every packet that
 * is ready into the file. `finish` uses the same path with a null picture to drain the encoder,
 * then writes the trailer and closes the file. The state lives in `Impl`, whose smart pointers
 * release it when an exception interrupts any of these steps.
 */
#include "FilmWriter.h"

#include "film/LibavPointers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <stdexcept>

namespace tavo::filmgen {
namespace {

// Freeing the context does not close its file, so the file is closed first. After `finish` the
// `pb` pointer is already null and the closing step is skipped.
struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const {
        if (c && c->pb && !(c->oformat->flags & AVFMT_NOFILE))
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

[[noreturn]] void fail(const QString& what, int err = 0) {
    QString text = what;
    // libav reports errors as negative codes; the default of 0 leaves the text without a reason in
    // brackets.
    if (err < 0) {
        char buf[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(err, buf, sizeof buf);
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(buf));
    }
    throw std::runtime_error(text.toStdString());
}

bool isX26x(const QString& codec) {
    return codec == QLatin1String("libx264") || codec == QLatin1String("libx265");
}

} // namespace

bool encoderAvailable(const QString& codec) {
    return avcodec_find_encoder_by_name(codec.toUtf8().constData()) != nullptr;
}

struct FilmWriter::Impl {
    FilmOptions options;
    std::unique_ptr<AVFormatContext, OutputContextDeleter> output;
    CodecContextPtr encoder;
    FramePtr frame;
    PacketPtr packet;
    SwsContextPtr scaler;
    // Owned by `output`, so it must not be freed separately.
    AVStream* stream = nullptr;
    // Time stamp of the next picture, counted in ticks of the encoder's time base.
    int64_t nextPts = 0;
    int written = 0;
    bool finished = false;

    void open(const QString& path);
    void configureEncoder(const AVCodec* codec);
    void send(AVFrame* picture);
};

// Must run before `avcodec_open2`, because the encoder reads these settings while it opens.
void FilmWriter::Impl::configureEncoder(const AVCodec* codec) {
    AVCodecContext* c = encoder.get();
    const FilmOptions& o = options;
    c->width = o.width;
    c->height = o.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // 4:2:0 is kept if the encoder lists it or gives no list; otherwise the first format it offers
    // is taken, and `write` converts to whatever was chosen.
    if (codec->pix_fmts) {
        bool has420 = false;
        for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
            has420 = has420 || *p == AV_PIX_FMT_YUV420P;
        if (!has420)
            c->pix_fmt = codec->pix_fmts[0];
    }
    c->framerate = AVRational{o.fpsNum, o.fpsDen};
    // Without durations one tick is one picture, 1/25 s at 25 pictures per second. With durations
    // a tick is a millisecond, so they can be added to the time stamp unchanged.
    c->time_base =
        o.frameDurationsMs.empty() ? AVRational{o.fpsDen, o.fpsNum} : AVRational{1, 1000};
    c->gop_size = o.gopSize;
    c->max_b_frames = o.bFrames;
    c->sample_aspect_ratio = AVRational{o.pixelWidth, o.pixelHeight};
    if (o.closedGop)
        c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    // Containers such as MP4 keep the codec headers once in the file header instead of repeating
    // them in the stream.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    const QString name = QString::fromUtf8(codec->name);
    if (isX26x(name)) {
        const QString preset = o.preset.isEmpty() ? QStringLiteral("veryfast") : o.preset;
        av_opt_set(c->priv_data, "preset", preset.toUtf8().constData(), 0);
        // A fixed group length without scene-cut key pictures keeps the films predictable.
        QString params = QStringLiteral("keyint=%1:min-keyint=%1:scenecut=0:bframes=%2")
                             .arg(o.gopSize)
                             .arg(o.bFrames);
        if (!o.closedGop)
            params += QStringLiteral(":open-gop=1");
        if (name == QLatin1String("libx265")) {
            params += QStringLiteral(":log-level=error");
            av_opt_set(c->priv_data, "x265-params", params.toUtf8().constData(), 0);
        } else {
            av_opt_set(c->priv_data, "x264-params", params.toUtf8().constData(), 0);
        }
        // A given bit rate takes precedence; `crf` is set only when there is none.
        if (o.bitRate > 0)
            c->bit_rate = o.bitRate;
        else
            av_opt_set_int(c->priv_data, "crf", o.crf, 0);
    } else {
        // Roughly 0.25 bits per pixel at 25 pictures per second: visible but modest loss.
        const double fps = double(o.fpsNum) / o.fpsDen;
        // The default of 320 × 240 at 25 pictures per second gives 480000 bits per second; very
        // small films are held at 200000.
        c->bit_rate =
            o.bitRate > 0
                ? o.bitRate
                : std::max<int64_t>(200000, std::llround(o.width * o.height * fps * 0.25));
        // Closed groups need scene-change key pictures switched off in these encoders.
        if (o.closedGop)
            av_opt_set_int(c, "sc_threshold", 1000000000, AV_OPT_SEARCH_CHILDREN);
    }
}

void FilmWriter::Impl::open(const QString& path) {
    const FilmOptions& o = options;
    // 4:2:0 stores colour at half the width and height, hence the even numbers.
    if (o.width <= 0 || o.height <= 0 || o.width % 2 || o.height % 2)
        fail(QStringLiteral("Die Bildgröße %1 × %2 ist ungültig (gerade Zahlen > 0 nötig).")
                 .arg(o.width)
                 .arg(o.height));
    if (o.fpsNum <= 0 || o.fpsDen <= 0)
        fail(QStringLiteral("Die Bildrate ist ungültig."));
    // Durations above zero make the time stamps rise strictly from picture to picture.
    for (int d : o.frameDurationsMs)
        if (d <= 0)
            fail(QStringLiteral("Eine Bilddauer ist nicht positiv."));

    const QByteArray fileName = path.toUtf8();
    const QByteArray format = o.format.toUtf8();
    AVFormatContext* raw = nullptr;
    // A null format name lets libavformat choose the container from the file name.
    int err = avformat_alloc_output_context2(
        &raw, nullptr, format.isEmpty() ? nullptr : format.constData(), fileName.constData());
    if (err < 0 || !raw)
        fail(QStringLiteral("Das Ausgabeformat für %1 ist unbekannt.").arg(path), err);
    // Ownership passes to `output` at once, so each later failure in this method frees the
    // context.
    output.reset(raw);

    const AVCodec* codec = avcodec_find_encoder_by_name(o.codec.toUtf8().constData());
    if (!codec)
        fail(QStringLiteral("Der Kodierer %1 fehlt in dieser FFmpeg-Version.").arg(o.codec));
    stream = avformat_new_stream(output.get(), nullptr);
    if (!stream)
        fail(QStringLiteral("Die Videospur konnte nicht angelegt werden."));
    encoder.reset(avcodec_alloc_context3(codec));
    if (!encoder)
        fail(QStringLiteral("Kein Speicher für den Kodierer."));
    configureEncoder(codec);

    err = avcodec_open2(encoder.get(), codec, nullptr);
    if (err < 0)
        fail(QStringLiteral("Der Kodierer %1 ließ sich nicht öffnen.").arg(o.codec), err);
    // The parameters are copied after opening, since the encoder fills in its header data only
    // then.
    err = avcodec_parameters_from_context(stream->codecpar, encoder.get());
    if (err < 0)
        fail(QStringLiteral("Die Spurparameter ließen sich nicht setzen."), err);
    // This is only a request: writing the header may replace the stream's time base, which is why
    // `send` rescales each packet.
    stream->time_base = encoder->time_base;
    stream->avg_frame_rate = encoder->framerate;

    // The matrix has to be attached before the header is written. Full turns need none.
    if (o.rotationDegrees % 360 != 0) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        if (!matrix)
            fail(QStringLiteral("Kein Speicher für die Drehung."));
        // Setting takes the clockwise angle; reading it back gives the counter-clockwise one.
        av_display_rotation_set(matrix, double(o.rotationDegrees));
    }

    if (!(output->oformat->flags & AVFMT_NOFILE)) {
        // The file is created only after the options have passed and the encoder is open, so an
        // earlier failure leaves an existing file untouched.
        err = avio_open(&output->pb, fileName.constData(), AVIO_FLAG_WRITE);
        if (err < 0)
            fail(QStringLiteral("Die Datei %1 ließ sich nicht anlegen.").arg(path), err);
    }
    err = avformat_write_header(output.get(), nullptr);
    if (err < 0)
        fail(QStringLiteral("Der Dateikopf ließ sich nicht schreiben."), err);

    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!frame || !packet)
        fail(QStringLiteral("Kein Speicher für Bild oder Paket."));
    // Format and size must be set first, because `av_frame_get_buffer` derives the planes from
    // them.
    frame->format = encoder->pix_fmt;
    frame->width = o.width;
    frame->height = o.height;
    err = av_frame_get_buffer(frame.get(), 0);
    if (err < 0)
        fail(QStringLiteral("Kein Speicher für das Bild."), err);
    // A start of 2 s becomes tick 50 at 25 pictures per second, or tick 2000 when durations are
    // given.
    nextPts = std::llround(o.startSeconds / av_q2d(encoder->time_base));
}

// A null picture tells the encoder that no more will follow and makes it release the pictures it
// still holds back.
void FilmWriter::Impl::send(AVFrame* picture) {
    int err = avcodec_send_frame(encoder.get(), picture);
    if (err < 0)
        fail(QStringLiteral("Das Kodieren eines Bildes schlug fehl."), err);
    // One picture may yield no packet or several, because B pictures wait for a later reference.
    // EAGAIN means the encoder wants more input, EOF that it is drained; both end the loop
    // normally.
    for (;;) {
        err = avcodec_receive_packet(encoder.get(), packet.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return;
        if (err < 0)
            fail(QStringLiteral("Das Kodieren eines Bildes schlug fehl."), err);
        av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        err = av_interleaved_write_frame(output.get(), packet.get());
        if (err < 0)
            fail(QStringLiteral("Das Schreiben in die Filmdatei schlug fehl."), err);
    }
}

FilmWriter::FilmWriter(const QString& path, const FilmOptions& options)
    : impl_(std::make_unique<Impl>()) {
    // `open` reads the stored options, so they are copied first. If it throws, `impl_` is still
    // destroyed and releases what was opened.
    impl_->options = options;
    impl_->open(path);
}

// Defaulted here, where `Impl` is complete, as the unique_ptr needs. It does not call `finish`.
FilmWriter::~FilmWriter() = default;

void FilmWriter::write(const QImage& picture) {
    Impl& d = *impl_;
    if (d.finished)
        fail(QStringLiteral("Der Film ist schon abgeschlossen."));
    if (picture.isNull())
        fail(QStringLiteral("Das Bild ist leer."));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // The call takes over the old context and either returns it or frees it and builds a new one
    // for another picture size. `release` therefore gives up ownership first, which avoids a
    // double free.
    d.scaler.reset(sws_getCachedContext(
        d.scaler.release(), rgb.width(), rgb.height(), AV_PIX_FMT_RGB32, d.options.width,
        d.options.height, d.encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!d.scaler)
        fail(QStringLiteral("Die Bildumwandlung ließ sich nicht einrichten."));
    // The encoder may still hold a reference to the previous picture's buffer; this call then
    // provides a fresh one, so that picture is not overwritten.
    int err = av_frame_make_writable(d.frame.get());
    if (err < 0)
        fail(QStringLiteral("Kein Speicher für das Bild."), err);
    const uint8_t* src[1] = {rgb.constBits()};
    const int srcStride[1] = {int(rgb.bytesPerLine())};
    sws_scale(d.scaler.get(), src, srcStride, 0, rgb.height(), d.frame->data, d.frame->linesize);

    d.frame->pts = d.nextPts;
    if (d.options.frameDurationsMs.empty()) {
        d.nextPts += 1;
    } else {
        const auto& durations = d.options.frameDurationsMs;
        // Durations repeat in a cycle: {40, 80} gives the time stamps 0, 40, 120, 160 from a start
        // of 0.
        d.nextPts += durations[size_t(d.written) % durations.size()];
    }
    d.send(d.frame.get());
    ++d.written;
}

void FilmWriter::finish() {
    Impl& d = *impl_;
    if (d.finished)
        return;
    // The held-back packets must reach the file before the trailer, which ends it.
    d.send(nullptr);
    const int err = av_write_trailer(d.output.get());
    if (err < 0)
        fail(QStringLiteral("Das Dateiende ließ sich nicht schreiben."), err);
    d.finished = true;
    if (d.output->pb && !(d.output->oformat->flags & AVFMT_NOFILE))
        avio_closep(&d.output->pb);
}

int FilmWriter::framesWritten() const {
    return impl_->written;
}

} // namespace tavo::filmgen
