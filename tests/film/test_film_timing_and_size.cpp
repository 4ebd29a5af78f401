// What the film library tells of a film's own timing, and its pictures before scaling to fit.
#include "core/Calibration.h"
#include "core/FilmTime.h"
#include "film/FilmDevice.h"
#include "film/FilmRate.h"
#include "film/FilmSource.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace tavo;
using namespace tavo::filmgen;

// These types appear as columns in the data tables below and so have to fit into a QVariant.
Q_DECLARE_METATYPE(tavo::filmgen::FilmOptions)
Q_DECLARE_METATYPE(std::vector<int64_t>)
Q_DECLARE_METATYPE(tavo::filmgen::FilmKind)

namespace {

// A film of `frames` test pictures written with `options`.
void writeFilm(const QString& path, const FilmOptions& options, int frames) {
    // The pictures are drawn at the size given in the options, so changing the options is enough
    // to get another film. finish() comes after the last picture and before anyone opens the file.
    FilmWriter writer(path, options);
    for (int i = 0; i < frames; ++i)
        writer.write(testPicture(QSize(options.width, options.height), i));
    writer.finish();
}

// Adds up the gaps from a start of 1000: {40, 40} gives {1000, 1040, 1080}. There is always one
// time more than gaps, so no gaps still give one time. The start is not zero, so a result that
// depended on absolute times would show.
std::vector<int64_t> timesFromGaps(const std::vector<int64_t>& gaps) {
    std::vector<int64_t> times{1000};
    for (int64_t gap : gaps)
        times.push_back(times.back() + gap);
    return times;
}

} // namespace

// Writes films whose timing or size is known from their options and compares what the library
// reports with values worked out here. The tests share only the folder, so the names of their
// files must not collide.
class FilmTimingAndSizeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void durationsVaryFromTheirMean_data() {
        QTest::addColumn<std::vector<int64_t>>("gaps");
        QTest::addColumn<bool>("vary");
        using G = std::vector<int64_t>;
        QTest::newRow("all equal") << G{40, 40, 40, 40} << false;
        // The gaps add up to 200, a mean of 33.3, so rounding to whole milliseconds stays far
        // below a fifth.
        QTest::newRow("29.97 in milliseconds") << G{33, 34, 33, 33, 34, 33} << false;
        // The mean is exactly 100, and 119 and 81 are each 19 percent away, just inside the bound.
        QTest::newRow("within a fifth") << G{100, 119, 81, 100, 100} << false;
        // The long gap raises the mean itself to 530 / 5 = 106. A fifth above that is 127.2, and
        // 130 exceeds it.
        QTest::newRow("one a fifth and more longer") << G{100, 100, 100, 130, 100} << true;
        QTest::newRow("one dropped picture") << G{40, 40, 80, 40, 40} << true;
        QTest::newRow("a phone's changing rate") << G{33, 33, 50, 17, 33, 66} << true;
        // One gap equals its own mean. The next two rows cover the cases where a mean can't be
        // formed or is zero.
        QTest::newRow("one gap") << G{40} << false;
        QTest::newRow("no gap") << G{} << false;
        QTest::newRow("all at one time") << G{0, 0, 0} << false;
    }

    void durationsVaryFromTheirMean() {
        QFETCH(std::vector<int64_t>, gaps);
        // QTEST compares with the column named "vary" of the current row, which is why that column
        // isn't fetched.
        QTEST(durationsVary(timesFromGaps(gaps)), "vary");
    }

    // The average rate as FFmpeg reports it, and varying durations, of generated films.
    void rateOfGeneratedFilms_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FilmOptions>("options");
        QTest::addColumn<double>("average");
        QTest::addColumn<bool>("vary");
        FilmOptions mpeg = filmKindOptions(FilmKind::SmallMpeg1);
        QTest::newRow("MPEG-1, 25 per second") << "25.mpeg" << mpeg << 25.0 << false;
        // The row above already holds its own copy of the options, so changing them here affects
        // only the rows added later.
        mpeg.fpsNum = 30000;
        mpeg.fpsDen = 1001;
        QTest::newRow("MPEG-1, 29.97 per second") << "2997.mpeg" << mpeg << 29.97 << false;
        FilmOptions avi = filmKindOptions(FilmKind::Mpeg1Avi);
        avi.fpsNum = 30;
        QTest::newRow("MPEG-1 in AVI, 30 per second") << "30.avi" << avi << 30.0 << false;
        FilmOptions mp4 = filmKindOptions(FilmKind::H264LongGop);
        mp4.fpsNum = 60;
        QTest::newRow("H.264 in MP4, 60 per second") << "60.mp4" << mp4 << 60.0 << false;
        // A negative average marks a film without an expected figure; the test then asks only for
        // a rate above zero.
        QTest::newRow("variable rate MP4")
            << "vfr.mp4" << filmKindOptions(FilmKind::VariableRateMp4) << -1.0 << true;
    }

    void rateOfGeneratedFilms() {
        QFETCH(QString, name);
        QFETCH(FilmOptions, options);
        QFETCH(double, average);
        const QString path = dir_.filePath(name);
        writeFilm(path, options, 30);
        // The source is gone after this line, so the rate must be usable without it.
        const FilmRate rate = FilmSource::open(path)->rate();
        if (average > 0)
            QVERIFY2(std::abs(rate.average - average) < 0.01,
                     qPrintable(QString::number(rate.average)));
        else
            QVERIFY(rate.average > 0);
        QTEST(rate.durationsVary, "vary");
    }

    // Every picture's time on the film's own clock, as a recording takes it: on an even clock
    // exactly (picture - t0) / rate, on an uneven one the stamped times.
    void clockOfGeneratedFilms_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FilmOptions>("options");
        // The container keeps every picture's time. A program stream stamps only some of its
        // small pictures; MPEG-1 video runs at the fixed rate of its sequence anyway.
        QTest::addColumn<bool>("stamped");
        FilmOptions mpeg = filmKindOptions(FilmKind::Mpeg1ProgramStream);
        QTest::newRow("MPEG-1 program stream, 25") << "25.mpeg" << mpeg << false;
        FilmOptions avi = filmKindOptions(FilmKind::Mpeg1Avi);
        avi.fpsNum = 30;
        QTest::newRow("MPEG-1 in AVI, 30") << "30.avi" << avi << false;
        FilmOptions mp4 = filmKindOptions(FilmKind::H264LongGop);
        mp4.fpsNum = 60;
        QTest::newRow("H.264 in MP4, 60") << "60.mp4" << mp4 << true;
        FilmOptions ts = filmKindOptions(FilmKind::SmallMpeg1);
        // Keeps the small film's video options but puts it into another container, one that stamps
        // its pictures.
        ts.format = QStringLiteral("mpegts");
        ts.fpsNum = 30000;
        ts.fpsDen = 1001;
        QTest::newRow("MPEG-1 in a transport stream, 29.97") << "2997.ts" << ts << true;
        FilmOptions phone = filmKindOptions(FilmKind::H264LongGop);
        phone.fpsNum = 30;
        // Ten durations in milliseconds, 434 in all, repeated until the 30 pictures are written.
        phone.frameDurationsMs = {33, 34, 33, 67, 33, 32, 35, 33, 100, 34};
        QTest::newRow("phone clock in MP4") << "phone.mp4" << phone << true;
    }

    void clockOfGeneratedFilms() {
        QFETCH(QString, name);
        QFETCH(FilmOptions, options);
        QFETCH(bool, stamped);
        // The prefix keeps these files apart from those of rateOfGeneratedFilms(), which uses some
        // of the same names.
        const QString path = dir_.filePath(QStringLiteral("clock-") + name);
        constexpr int kPictures = 30;
        writeFilm(path, options, kPictures);
        const FilmRate rate = FilmSource::open(path)->rate();
        // Checked first because the next line dereferences it. The reference then relies on rate
        // staying in scope to the end of the test.
        QVERIFY(rate.clock);
        const FilmClock& clock = *rate.clock;
        QCOMPARE(clock.pictureCount, kPictures);
        QCOMPARE(clock.fromContainer(), stamped);
        RecordingTiming timing;
        timing.clock = &clock;
        // Time counts from picture 3, not from the first, so an offset that was left out would
        // show.
        timing.t0Picture = 3;
        timing.rate = clock.averageRate;
        const std::vector<int>& durations = options.frameDurationsMs;
        long double stampedMs = 0;
        for (int p = 4; p < kPictures; ++p) {
            const long double t = recordingTime(timing, p);
            if (durations.empty()) {
                // The cast comes first so that nothing is divided as integers. At 25 per second
                // picture 28 lies (28 - 3) * 1 / 25 = 1 second after picture 3; at 30000 / 1001
                // picture 4 lies 0.03337 seconds after it.
                const long double even =
                    static_cast<long double>(p - 3) * options.fpsDen / options.fpsNum;
                QVERIFY2(std::abs(t - even) < 1e-15L, qPrintable(QString::number(double(t))));
                // The three-argument recordingTime() is given the numerator alone as its rate,
                // which is right only when the denominator is 1.
                if (options.fpsDen == 1)
                    QCOMPARE(t, tavo::recordingTime(p, 3, options.fpsNum));
            } else {
                // Picture p starts when p - 1 ends, so the duration of p - 1 is added: for p = 4
                // that is durations[3] = 67, and p = 5 adds 33 to make 100. The remainder repeats
                // the list, so p = 11 takes durations[0] again.
                stampedMs += durations[size_t(p - 1) % durations.size()];
                QVERIFY2(std::abs(t * 1000 - stampedMs) < 1e-9L,
                         qPrintable(QStringLiteral("%1: %2").arg(p).arg(double(t))));
            }
        }
        // Only the phone row has durations of its own, so only there may the clock report
        // irregular gaps.
        QCOMPARE(clock.irregularGaps() > 0, !durations.empty());
    }

    // A film scaled down to fit gives the pixels of small areas of its pictures at its own
    // size too, exactly as a decode without scaling shows them, in any order: from the
    // pictures decoded last, and by decoding again.
    void filmPixelsOfAScaledFilm_data() {
        QTest::addColumn<FilmKind>("kind");
        QTest::newRow("MPEG-1 program stream") << FilmKind::Mpeg1ProgramStream;
        QTest::newRow("H.264 in MP4") << FilmKind::H264LongGop;
        QTest::newRow("portrait MP4, turned") << FilmKind::PortraitMp4;
    }

    void filmPixelsOfAScaledFilm() {
        QFETCH(FilmKind, kind);
        const FilmKindInfo& info = filmKindInfo(kind);
        const QString path = dir_.filePath(QStringLiteral("own.") + info.extension);
        // Forty pictures make 39 the highest number asked for below. The size is that of the coded
        // picture, before any turning.
        makeTestFilm(kind, path, 40, QSize(640, 480));
        const bool turned = filmKindOptions(kind).rotationDegrees % 180 != 0;
        const QSize own = turned ? QSize(480, 640) : QSize(640, 480);
        // The limit halves either shape: 640 x 480 becomes 320 x 240, and the turned 480 x 640
        // becomes 240 x 320. The pictures shown therefore lack the detail that filmPixels() has to
        // deliver.
        auto scaled = FilmSource::open(path, QSize(320, 320));
        auto unscaled = FilmSource::open(path);
        QCOMPARE(scaled->filmSize(), own);
        QCOMPARE(unscaled->displaySize(), own);
        QVERIFY(scaled->displaySize().width() < own.width());

        // One area lies inside, two hang over opposite corners and one lies close to the top edge.
        // The one at (-10, -12) keeps 21 x 19 pixels, the one at the far corner 20 x 5.
        const QRect areas[] = {QRect(100, 50, 31, 31), QRect(-10, -12, 31, 31),
                               QRect(own.width() - 20, own.height() - 5, 31, 31),
                               QRect(own.width() / 2, 3, 31, 31)};
        const auto check = [&](int n) {
            const QImage whole = unscaled->frame(n);
            for (const QRect& area : areas) {
                const QRect inside = area & whole.rect();
                const QImage piece = scaled->filmPixels(n, area);
                // The offset tells where the piece lies in the picture. A caller needs it because
                // clipping moves the corner, here from (-10, -12) to (0, 0).
                QCOMPARE(piece.offset(), inside.topLeft());
                // Both sides are brought to one format, so only the pixels are compared and not
                // how they are stored.
                QCOMPARE(piece.convertToFormat(QImage::Format_RGB32),
                         whole.copy(inside).convertToFormat(QImage::Format_RGB32));
                // A film shown at its own size answers from the pictures it shows.
                const QImage own = unscaled->filmPixels(n, area);
                QCOMPARE(own.offset(), inside.topLeft());
                QCOMPARE(own.convertToFormat(QImage::Format_RGB32),
                         whole.copy(inside).convertToFormat(QImage::Format_RGB32));
            }
        };
        // Steps forward and back, far jumps, the last picture, the same one twice and a return to
        // the start. Calling frame(n) first makes n the picture shown last when check() asks for
        // its pixels.
        for (int n : {0, 1, 2, 3, 2, 1, 30, 31, 12, 39, 5, 5, 0}) {
            QCOMPARE(readFrameCode(scaled->frame(n)), n);
            check(n);
        }
        for (int n : {20, 8, 35}) // pictures not shown before: decoded for this alone
            check(n);
        const QImage wholeOwn = unscaled->filmPixels(25, QRect(QPoint(0, 0), own)); // not shown
        QCOMPARE(readFrameCode(wholeOwn), 25);
        // frame(25) is called only after filmPixels() has answered, so the answer above can't come
        // from a picture already shown.
        QCOMPARE(wholeOwn, unscaled->frame(25));
        // An area wholly outside the picture gives a null image and raises no error.
        QVERIFY(scaled->filmPixels(4, QRect(-100, -100, 31, 31)).isNull());
        QVERIFY(unscaled->filmPixels(4, QRect(-100, -100, 31, 31)).isNull());
        // A film shown at its own size gives the pixels it shows.
        FilmDevice device;
        device.open(path);
        // The device answers for the picture it stands on, so the seek decides which one both
        // sides of the comparison show.
        device.seek(7);
        QCOMPARE(device.filmPixels(QRect(10, 20, 31, 31)),
                 device.picture().copy(QRect(10, 20, 31, 31)));
    }
};

// Runs without a window system; the films are decoded into QImage only.
QTEST_GUILESS_MAIN(FilmTimingAndSizeTest)
#include "test_film_timing_and_size.moc"
