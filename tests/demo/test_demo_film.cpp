// The demo film: its pictures show the ball where the truth file says, the rod and ground line
// lie where the calibration presses go, and the generator writes a small MPEG-1 program stream.

#include "filmgen/DemoScene.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace tavo::filmgen;

namespace {

// The ball, its highlight included, against sky and hedge (the track below the ground line is
// reddish too and is left out by the callers).
bool isBall(QRgb c) {
    // Measures how far red stands above the stronger of the other two channels. Grey and white
    // give 0, while a colour such as (200, 120, 100) gives 80 and counts as ball.
    return qRed(c) - std::max(qGreen(c), qBlue(c)) > 50;
}

bool isMarkWhite(QRgb c) {
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

} // namespace

class TestDemoFilm : public QObject {
    Q_OBJECT

private slots:
    void ballIsDrawnAtItsTruePlace();
    void ballRestsOnTheGroundBeforeAndAfterTheThrow();
    void rodAndGroundLineLieWhereThePressesGo();
    void generatorWritesFilmAndTruth();
};

// Finds the ball in each picture from its colour alone and compares the centre of those pixels
// with the truth, which gives a position finer than one pixel.
void TestDemoFilm::ballIsDrawnAtItsTruePlace() {
    const DemoScene scene;
    const DemoTruth& truth = scene.truth();
    QCOMPARE(int(truth.frames.size()), truth.frameCount);
    for (const DemoFrameTruth& f : truth.frames) {
        const QImage picture = scene.picture(f.frame);
        QCOMPARE(picture.size(), truth.pictureSize);
        // The whole pixel nearest to the true centre, as a press could hit it; it must itself show
        // the ball.
        const QPoint press(int(std::lround(f.xPx)), int(std::lround(f.yPx)));
        QVERIFY2(isBall(picture.pixel(press)), qPrintable(QString::number(f.frame)));
        double sx = 0, sy = 0, n = 0;
        // The search covers 15 pixels around the press but stops above the ground line, because
        // the reddish track below it would be counted as ball.
        for (int y = press.y() - 15; y < std::min(press.y() + 15, truth.groundLineY); ++y)
            for (int x = press.x() - 15; x <= press.x() + 15; ++x)
                if (isBall(picture.pixel(x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // The count must come near the area of a disc. For a radius of 10 that is about 314
        // pixels, so 220 to 408 would pass. This also keeps n above zero for the divisions that
        // follow.
        const double area = M_PI * truth.ballRadiusPx * truth.ballRadiusPx;
        QVERIFY2(n > 0.7 * area && n < 1.3 * area, qPrintable(QString::number(f.frame)));
        QVERIFY2(std::abs(sx / n - f.xPx) < 0.25 && std::abs(sy / n - f.yPx) < 0.25,
                 qPrintable(QStringLiteral("frame %1: centre (%2, %3), truth (%4, %5)")
                                .arg(f.frame)
                                .arg(sx / n)
                                .arg(sy / n)
                                .arg(f.xPx)
                                .arg(f.yPx)));
    }
}

void TestDemoFilm::ballRestsOnTheGroundBeforeAndAfterTheThrow() {
    const DemoScene scene;
    const DemoTruth& t = scene.truth();
    QVERIFY(t.launchFrame >= 5);
    QVERIFY(t.frameCount - 1 - t.landingFrame >= 5);
    // The flight must be long enough for the frames launch + 3 to launch + 5, used below, to lie
    // inside it.
    QVERIFY(t.landingFrame - t.launchFrame >= 20);
    for (const DemoFrameTruth& f : t.frames) {
        const bool resting = f.frame <= t.launchFrame || f.frame >= t.landingFrame;
        // Compares two truth values, so it holds both ways: a resting ball has its centre exactly
        // one radius above the ground, and a flying one must not. The launch and landing frames
        // count as resting.
        QCOMPARE(std::abs(f.yMm - t.ballRadiusPx * t.mmPerPixel) < 1e-9, resting);
        if (f.frame <= t.launchFrame)
            QCOMPARE(f.xMm, 0.0);
        QCOMPARE(f.xPx, t.throwStartX + f.xMm / t.mmPerPixel);
        // Heights in millimetres grow upwards from the ground line while picture rows grow
        // downwards, hence the subtraction.
        QCOMPARE(f.yPx, t.groundLineY - f.yMm / t.mmPerPixel);
    }
    // The whole flight stays in the picture.
    for (const DemoFrameTruth& f : t.frames) {
        QVERIFY(f.xPx - t.ballRadiusPx > 0 && f.xPx + t.ballRadiusPx < t.pictureSize.width());
        QVERIFY(f.yPx - t.ballRadiusPx > 0);
    }
    // The flight is a parabola with the scene's gravity: the second difference of y over three
    // frames of the flight is -g/fps².
    const DemoFrameTruth& a = t.frames[size_t(t.launchFrame + 3)];
    const DemoFrameTruth& b = t.frames[size_t(t.launchFrame + 4)];
    const DemoFrameTruth& c = t.frames[size_t(t.launchFrame + 5)];
    // Millimetres become metres, and the factor fps² turns the difference per frame into one per
    // second. At 25 frames per second a gravity of 9.81 gives a second difference of -15.696 mm,
    // and 0.015696 * 625 is 9.81 again.
    const double g = -(a.yMm - 2 * b.yMm + c.yMm) / 1000.0 * t.fps * t.fps;
    QVERIFY(std::abs(g - t.gravity) < 1e-6);
    QCOMPARE(t.gravity, 9.81);
}

// Checks single pixels of the first picture, since calibration presses on the rod's ends and the
// ground line are only as exact as these marks.
void TestDemoFilm::rodAndGroundLineLieWhereThePressesGo() {
    const DemoScene scene;
    const DemoTruth& t = scene.truth();
    const QImage picture = scene.picture(0);
    for (const QPoint& end : {t.scaleBarStart, t.scaleBarEnd}) {
        // Each end has a white upright mark reaching at least 7 pixels above and below it. The two
        // checks after this one look a pixel to either side, so the mark's column is unambiguous.
        for (int dy : {-7, -5, 5, 7})
            QVERIFY(isMarkWhite(picture.pixel(end.x(), end.y() + dy)));
        QVERIFY(!isMarkWhite(picture.pixel(end.x() - 1, end.y() - 6)));
        QVERIFY(!isMarkWhite(picture.pixel(end.x() + 1, end.y() - 6)));
    }
    const double pixels = std::hypot(t.scaleBarEnd.x() - t.scaleBarStart.x(),
                                     t.scaleBarEnd.y() - t.scaleBarStart.y());
    // The drawn distance between the ends, times the scale, must give the length a user would
    // enter for the rod.
    QCOMPARE(pixels * t.mmPerPixel, t.scaleBarLengthMm);
    QCOMPARE(t.scaleBarLengthMm, 1000.0);
    // The resting ball touches the ground line; everywhere else the line is drawn unbroken.
    for (int x = 0; x < t.pictureSize.width(); ++x) {
        // In frame 0 the ball rests at the start of the throw and may cover the line there, so the
        // columns within one radius are skipped.
        if (std::abs(x - t.throwStartX) <= t.ballRadiusPx)
            continue;
        // The line is bright in exactly one row; the rows directly above and below must be darker.
        QVERIFY(qGray(picture.pixel(x, t.groundLineY)) > 230);
        QVERIFY(qGray(picture.pixel(x, t.groundLineY - 1)) < 200);
        QVERIFY(qGray(picture.pixel(x, t.groundLineY + 1)) < 200);
    }
}

// Runs the generator as a separate program, then compares its truth file with a scene built in
// this process and reads the film back with FFmpeg. The two scenes agree only as long as building
// one gives the same result each time.
void TestDemoFilm::generatorWritesFilmAndTruth() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString film = dir.filePath(QStringLiteral("demo.mpeg"));
    QProcess generator;
    generator.start(QStringLiteral(TAVO_FILMGEN_PATH), {QStringLiteral("demo"), film});
    QVERIFY(generator.waitForFinished(120000));
    // An exit code means something only after a normal exit, so the kind of exit is checked first.
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);
    QVERIFY(QFileInfo(film).size() > 0);
    QVERIFY(QFileInfo(film).size() < 3 * 1024 * 1024);

    const DemoScene scene;
    const DemoTruth& t = scene.truth();
    // The truth file lies beside the film and takes its base name: demo.mpeg gives
    // demo.truth.json.
    QFile truthFile(dir.filePath(QStringLiteral("demo.truth.json")));
    QVERIFY(truthFile.open(QIODevice::ReadOnly));
    // Text that does not parse gives an empty object, whose numbers read as 0, so the comparisons
    // below would then fail.
    const QJsonObject root = QJsonDocument::fromJson(truthFile.readAll()).object();
    QCOMPARE(root[QStringLiteral("fps")].toInt(), t.fps);
    QCOMPARE(root[QStringLiteral("launchFrame")].toInt(), t.launchFrame);
    QCOMPARE(root[QStringLiteral("landingFrame")].toInt(), t.landingFrame);
    QCOMPARE(root[QStringLiteral("groundLineY")].toInt(), t.groundLineY);
    QCOMPARE(root[QStringLiteral("throwStartX")].toInt(), t.throwStartX);
    QCOMPARE(root[QStringLiteral("gravity")].toDouble(), t.gravity);
    const QJsonObject bar = root[QStringLiteral("scaleBar")].toObject();
    QCOMPARE(bar[QStringLiteral("x2")].toInt(), t.scaleBarEnd.x());
    QCOMPARE(bar[QStringLiteral("lengthMm")].toDouble(), t.scaleBarLengthMm);
    const QJsonArray frames = root[QStringLiteral("frames")].toArray();
    QCOMPARE(frames.size(), qsizetype(t.frameCount));
    for (const DemoFrameTruth& f : t.frames) {
        // The array is indexed by frame number, so its entries must be in frame order without
        // gaps.
        const QJsonObject o = frames[f.frame].toObject();
        QCOMPARE(o[QStringLiteral("frame")].toInt(), f.frame);
        QCOMPARE(o[QStringLiteral("xPx")].toDouble(), f.xPx);
        QCOMPARE(o[QStringLiteral("yPx")].toDouble(), f.yPx);
        QCOMPARE(o[QStringLiteral("xMm")].toDouble(), f.xMm);
        QCOMPARE(o[QStringLiteral("yMm")].toDouble(), f.yMm);
    }

    // MPEG-1 in a program stream, at the truth's size and rate, one packet per frame.
    AVFormatContext* format = nullptr;
    QCOMPARE(avformat_open_input(&format, QFile::encodeName(film).constData(), nullptr, nullptr),
             0);
    // Reads some packets ahead to fill in the stream's size and frame rate, which are used below.
    QVERIFY(avformat_find_stream_info(format, nullptr) >= 0);
    QCOMPARE(QByteArray(format->iformat->name), QByteArray("mpeg"));
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    QVERIFY(video >= 0);
    const AVCodecParameters* par = format->streams[video]->codecpar;
    const AVRational rate = format->streams[video]->r_frame_rate;
    // The result is kept and checked only after the file is closed, because a failing QVERIFY
    // returns at once and would leave the context and packet allocated. Multiplying by the
    // denominator accepts 25/1 and 50/2 alike.
    const bool rightKind = par->codec_id == AV_CODEC_ID_MPEG1VIDEO &&
                           par->width == t.pictureSize.width() &&
                           par->height == t.pictureSize.height() && rate.num == 25 * rate.den;
    int packets = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video)
            ++packets;
        // Each successful read hands over a reference to the packet's data, so it is released for
        // packets of other streams too.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // This frees the streams along with the context, so par must not be used from here on.
    avformat_close_input(&format);
    QVERIFY(rightKind);
    QCOMPARE(packets, t.frameCount);
}

QTEST_MAIN(TestDemoFilm)
#include "test_demo_film.moc"
