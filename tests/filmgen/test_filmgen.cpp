/*
 * Checks that the frame number drawn into a test picture can be read back, and that generated
 * films decode into the expected pictures. The picture tests feed testPicture output, scaled
 * copies and spoiled images straight to readFrameCode. The film test writes a film into a
 * temporary directory, decodes it with libav calls alone, and compares size, rotation and the list
 * of numbers read with the options of its kind.
 */
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

using namespace tavo::filmgen;

// Lets FilmKind travel through the QVariant-based test table, for addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(tavo::filmgen::FilmKind)

namespace {

// The film as a plain sequential libav decode sees it: the frame codes of all pictures in
// output order, the coded picture size and the display rotation.
struct DecodedFilm {
    // A picture whose number can't be read stays in the list as -1, so it still takes up its
    // place.
    QList<int> codes;
    QSize codedSize;
    double rotation = 0;
};

// Failures to open or find a stream return the film as filled so far, with no codes, so the
// caller's comparisons fail instead of this function reporting an error.
DecodedFilm decodeSequentially(const QString& path) {
    DecodedFilm film;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return film;
    // Set up only after a successful open, because avformat_open_input frees the context itself on
    // failure. The guard holds the address of fmt, as avformat_close_input takes a pointer to the
    // pointer.
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> fmtGuard(&fmt,
                                                                            avformat_close_input);
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return film;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0)
        return film;
    // libav gives the angle counterclockwise, while QTransform::rotate turns clockwise on an image
    // whose y axis points down, hence the minus: -90 from the matrix becomes 90. Without a matrix
    // the rotation stays 0.
    if (const uint8_t* m =
            av_stream_get_side_data(fmt->streams[stream], AV_PKT_DATA_DISPLAYMATRIX, nullptr))
        film.rotation = -av_display_rotation_get(reinterpret_cast<const int32_t*>(m));
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> ctxGuard(&ctx,
                                                                          avcodec_free_context);
    avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        return film;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // One packet can yield no picture or several, so this takes pictures until the decoder wants
    // more input or has ended.
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            film.codedSize = QSize(frame->width, frame->height);
            QImage rgb(frame->width, frame->height, QImage::Format_RGB32);
            sws = sws_getCachedContext(sws, frame->width, frame->height,
                                       AVPixelFormat(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
            uint8_t* dst[1] = {rgb.bits()};
            const int dstStride[1] = {int(rgb.bytesPerLine())};
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
            // The decoder ignores the display rotation, so the picture is turned upright before
            // its number is read; codedSize keeps the unturned size.
            if (film.rotation != 0)
                rgb = rgb.transformed(QTransform().rotate(film.rotation));
            film.codes << readFrameCode(rgb);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0)
            drain();
        av_packet_unref(pkt);
    }
    // A null packet starts draining. Decoders that reorder or delay pictures still hold some back
    // here, and without this step the last numbers would be missing.
    avcodec_send_packet(ctx, nullptr);
    drain();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return film;
}

QList<int> zeroTo(int n) {
    QList<int> list;
    for (int i = 0; i < n; ++i)
        list << i;
    return list;
}

} // namespace

class FilmGenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { av_log_set_level(AV_LOG_QUIET); }

    void frameCodeReadsBack_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QSize>("shownAt");
        QTest::newRow("small, frame 0") << QSize(160, 120) << 0 << QSize(160, 120);
        QTest::newRow("small, all bits") << QSize(160, 120) << kMaxFrameCode << QSize(160, 120);
        QTest::newRow("odd size") << QSize(333, 201) << 12345 << QSize(333, 201);
        QTest::newRow("portrait") << QSize(240, 320) << 77 << QSize(240, 320);
        QTest::newRow("full HD scaled to panel") << QSize(1920, 1080) << 1499 << QSize(848, 477);
        QTest::newRow("scaled to a third") << QSize(640, 480) << 4242 << QSize(213, 160);
    }
    void frameCodeReadsBack() {
        QFETCH(QSize, size);
        QFETCH(int, frame);
        QFETCH(QSize, shownAt);
        QImage picture = testPicture(size, frame);
        if (shownAt != size)
            picture = picture.scaled(shownAt, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(readFrameCode(picture), frame);
    }

    void frameCodeRefusesOtherPictures_data() {
        QTest::addColumn<QImage>("picture");
        QImage grey(160, 120, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        QTest::newRow("plain grey") << grey;
        QImage noise(160, 120, QImage::Format_RGB32);
        // The fixed seed gives the same noise on every run.
        QRandomGenerator rng(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, rng.bounded(2) ? 0xffffffff : 0xff000000);
        QTest::newRow("pixel noise") << noise;
        QImage damaged = testPicture(QSize(160, 120), 300);
        damaged.setPixel(0, 0, 0); // keep format
        // The exclusive or inverts red, green and blue and leaves alpha alone: 0xffffffff becomes
        // 0xff000000.
        for (int y = 20; y < 40; ++y)
            for (int x = 100; x < 120; ++x) // flip the colour of one number block
                damaged.setPixel(x, y, damaged.pixel(x, y) ^ 0x00ffffff);
        QTest::newRow("one block flipped") << damaged;
        QTest::newRow("too small") << testPicture(QSize(160, 120), 5).scaled(12, 9);
    }
    void frameCodeRefusesOtherPictures() {
        QFETCH(QImage, picture);
        QCOMPARE(readFrameCode(picture), -1);
    }

    // Each kind decodes with plain libav into exactly its pictures, in order, codes readable.
    void filmsDecode_data() {
        QTest::addColumn<FilmKind>("kind");
        QTest::addColumn<int>("frames");
        for (const FilmKindInfo& info : filmKinds())
            QTest::newRow(qPrintable(info.name)) << info.kind << 40;
    }
    void filmsDecode() {
        QFETCH(FilmKind, kind);
        QFETCH(int, frames);
        // Skips just this kind's row; the other kinds still run.
        if (!filmKindAvailable(kind))
            QSKIP("Der Kodierer fehlt in dieser FFmpeg-Version.");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FilmKindInfo& info = filmKindInfo(kind);
        const QString path = dir.filePath(QStringLiteral("film.") + info.extension);
        makeTestFilm(kind, path, frames);
        const DecodedFilm film = decodeSequentially(path);
        const FilmOptions options = filmKindOptions(kind);
        QCOMPARE(film.codedSize, QSize(options.width, options.height));
        // The angle is computed from a fixed-point matrix and may be off by a tiny fraction, so it
        // is rounded to whole degrees.
        QCOMPARE(qRound(film.rotation), options.rotationDegrees);
        // Comparing whole lists catches lost, repeated, swapped and unreadable pictures alike.
        QCOMPARE(film.codes, zeroTo(frames));
    }
};

QTEST_GUILESS_MAIN(FilmGenTest)
#include "test_filmgen.moc"
