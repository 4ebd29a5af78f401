/*
 * Decodes small generated films through FilmSource and checks the pictures, sizes, rates and
 * errors that come back. film() writes a kind's film on first use into one temporary folder and
 * hands out the same path after that. The pictures carry their own number, which readFrameCode()
 * reads back. The access tests first decode a film in sequence, keep those pictures as the
 * reference, and then demand the same pixels from a second source asked in another order.
 * Functions ending in _data fill the rows that QtTest feeds one by one to the test of the same
 * name.
 */
#include "core/Errors.h"
#include "film/FilmSource.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "support/RaisedMessage.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <numeric>

using namespace tavo;
using namespace tavo::filmgen;
using tavo::testing::raisedMessage;

// QFETCH and the data columns pass values through QVariant, which needs the type declared here.
Q_DECLARE_METATYPE(tavo::filmgen::FilmKind)

class FilmSourceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Path of the film already made for a kind. The files live in dir_ and go away with it when
    // the test object is destroyed.
    QMap<FilmKind, QString> films_;

    // Each kind's film is made once, at its default length but at most twelve seconds: a long
    // film differs from its beginning only in how long reading it takes.
    static int testLength(FilmKind kind) { return std::min(defaultFrameCount(kind), 300); }
    // The path is stored only after makeTestFilm() has returned, so an exception while writing
    // leaves no entry for a half-made film. Data functions may call this too, since initTestCase()
    // has checked the folder before they run.
    QString film(FilmKind kind) {
        if (!films_.contains(kind)) {
            const FilmKindInfo& info = filmKindInfo(kind);
            const QString path = dir_.filePath(info.name + QLatin1Char('.') + info.extension);
            makeTestFilm(kind, path, testLength(kind));
            films_.insert(kind, path);
        }
        return films_.value(kind);
    }

    // Upright, and as wide as its pixels' shape makes it.
    static QSize uprightSize(FilmKind kind) {
        const FilmOptions o = filmKindOptions(kind);
        // Multiplying before dividing keeps the integer result right: 352 pixels of shape 12:11
        // give 352 * 12 / 11 = 384, whereas 12 / 11 first would give 1. A quarter turn leaves a
        // remainder of 180 and swaps the sides; a half turn does not.
        const int shownWidth = o.width * o.pixelWidth / o.pixelHeight;
        return o.rotationDegrees % 180 ? QSize(o.height, shownWidth) : QSize(shownWidth, o.height);
    }

    // Gives an empty path when the file can't be opened or not all bytes are taken, so a caller
    // has to check for that before using it.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    // QtTest runs this before the other tests and runs none of them if it fails, so they can rely
    // on the folder.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Every access order gives exactly the pictures of a sequential decode.
    void everyAccessOrderGivesTheSamePictures_data() {
        QTest::addColumn<FilmKind>("kind");
        QTest::addColumn<int>("cachedPictures"); // 0: the default budget
        // Kinds whose encoder is absent get a row as well; the test skips it, so the gap shows in
        // the report.
        for (const FilmKindInfo& info : filmKinds())
            QTest::newRow(qPrintable(info.name)) << info.kind << 0;
        // With room for only three pictures, going backward or jumping can't be answered from a
        // cache holding the whole film, so pictures have to be decoded again.
        QTest::newRow("mpeg-ps, 3 pictures kept") << FilmKind::Mpeg1ProgramStream << 3;
        QTest::newRow("mpeg-avi, 3 pictures kept") << FilmKind::Mpeg1Avi << 3;
        QTest::newRow("hevc-open-gop, 3 pictures kept") << FilmKind::HevcOpenGop << 3;
        QTest::newRow("h264-long-gop, 3 pictures kept") << FilmKind::H264LongGop << 3;
    }
    void everyAccessOrderGivesTheSamePictures() {
        QFETCH(FilmKind, kind);
        QFETCH(int, cachedPictures);
        // This has to come before film(), which would try to encode the film.
        if (!filmKindAvailable(kind))
            QSKIP("Der Kodierer fehlt in dieser FFmpeg-Version.");
        const QString path = film(kind);
        const int frames = testLength(kind);
        auto openSource = [&] {
            std::unique_ptr<FilmSource> source = FilmSource::open(path);
            if (cachedPictures > 0) {
                const QSize s = source->displaySize();
                // Four bytes for each RGB32 pixel: at 320 x 240 and three pictures the budget is
                // 320 * 240 * 4 * 3 = 921600 bytes. Widening the first factor keeps the whole
                // product in 64 bits.
                source->setCacheBudget(qint64(s.width()) * s.height() * 4 * cachedPictures);
            }
            return source;
        };

        // Each order gets a newly opened source, so nothing decoded for one order can help the
        // next.
        std::unique_ptr<FilmSource> sequential = openSource();
        QCOMPARE(sequential->frameCount(), frames);
        QCOMPARE(sequential->displaySize(), uprightSize(kind));
        QVector<QImage> reference;
        for (int i = 0; i < frames; ++i) {
            reference << sequential->frame(i);
            QCOMPARE(reference.last().format(), QImage::Format_RGB32);
            // The later comparisons only show that two decodes agree. This one ties the reference
            // to the right picture numbers, so a constant shift by one can't pass unnoticed.
            QCOMPARE(readFrameCode(reference.last()), i);
        }

        std::unique_ptr<FilmSource> backward = openSource();
        for (int i = frames - 1; i >= 0; --i)
            QVERIFY2(backward->frame(i) == reference[i], qPrintable(QString::number(i)));

        std::vector<int> order(static_cast<size_t>(frames));
        std::iota(order.begin(), order.end(), 0);
        // The fixed seed repeats the same order from run to run, so a failure can be reproduced.
        // The order may differ between standard libraries, as std::shuffle leaves its use of the
        // generator open.
        QRandomGenerator rng(20240521);
        std::shuffle(order.begin(), order.end(), rng);
        std::unique_ptr<FilmSource> shuffled = openSource();
        for (int i : order)
            QVERIFY2(shuffled->frame(i) == reference[i], qPrintable(QString::number(i)));
    }

    void largeFilmsAreScaledOnceKeepingTheirAspect_data() {
        QTest::addColumn<FilmKind>("kind");
        QTest::addColumn<QSize>("limit");
        QTest::addColumn<QSize>("shown");
        // A default QSize is invalid, not 0 x 0, and stands for no limit.
        QTest::newRow("no limit") << FilmKind::Mpeg1ProgramStream << QSize() << QSize(320, 240);
        QTest::newRow("fits the panel")
            << FilmKind::Mpeg1ProgramStream << QSize(848, 525) << QSize(320, 240);
        // The tighter side decides: 160 / 320 is 0.5 and 400 / 240 is more, so 320 x 240 becomes
        // 160 x 120.
        QTest::newRow("wider than the limit")
            << FilmKind::Mpeg1ProgramStream << QSize(160, 400) << QSize(160, 120);
        // Here the height decides: 150 / 240 = 0.625, and 320 * 0.625 = 200. In the row with 848 x
        // 525 both factors exceed 1, and the film is not enlarged.
        QTest::newRow("taller than the limit")
            << FilmKind::Mpeg1ProgramStream << QSize(400, 150) << QSize(200, 150);
        // The limit applies to the upright picture, which is 3:4: a height of 160 gives a width of
        // 120, well inside 300.
        QTest::newRow("portrait, turned then fitted")
            << FilmKind::PortraitMp4 << QSize(300, 160) << QSize(120, 160);
    }
    void largeFilmsAreScaledOnceKeepingTheirAspect() {
        QFETCH(FilmKind, kind);
        QFETCH(QSize, limit);
        QFETCH(QSize, shown);
        std::unique_ptr<FilmSource> source = FilmSource::open(film(kind), limit);
        QCOMPARE(source->displaySize(), shown);
        // A start, a jump forward and a jump back, so the size and the picture number are checked
        // after seeks as well.
        for (int i : {0, 17, 3}) {
            const QImage picture = source->frame(i);
            QCOMPARE(picture.size(), shown);
            QCOMPARE(readFrameCode(picture), i);
        }
    }

    // After a step the next pictures in its direction are decoded ahead: a moment later they
    // are ready without decoding.
    void picturesAheadAreReady_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("next");
        QTest::newRow("forward") << 20 << 21 << 22;
        QTest::newRow("backward, before a group") << 60 << 30 << 29;
    }
    void picturesAheadAreReady() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, next);
        std::unique_ptr<FilmSource> source = FilmSource::open(film(FilmKind::Mpeg1ProgramStream));
        source->frame(from);
        source->frame(to);
        int ready = -1;
        QImage picture;
        // The test never calls frame(next), which would decode the picture on request. It insists
        // on ready == next because the call also names next - 1, which in the forward row is
        // picture 21, already asked for.
        QVERIFY(QTest::qWaitFor([&] {
            picture = source->readyPicture(next - 1, next, &ready);
            return !picture.isNull() && ready == next;
        }));
        QCOMPARE(readFrameCode(picture), next);
    }

    void stepsWhileDecodingAhead_data() {
        QTest::addColumn<QString>("path");
        // The films are made while the table is filled, so encoding them takes no time out of the
        // test itself.
        QTest::newRow("packet index") << film(FilmKind::Mpeg1ProgramStream);
        QTest::newRow("timestamp index") << film(FilmKind::H264LongGop);
        QTest::newRow("fingerprint index") << film(FilmKind::Mpeg4Avi);
    }
    // Steps and seeks that come while the worker decodes ahead (after short, random pauses)
    // take the decoder over and still give exactly the pictures of a sequential decode.
    void stepsWhileDecodingAhead() {
        QFETCH(QString, path);
        std::unique_ptr<FilmSource> sequential = FilmSource::open(path);
        const int frames = sequential->frameCount();
        QVector<QImage> reference;
        for (int i = 0; i < frames; ++i)
            reference << sequential->frame(i);
        std::unique_ptr<FilmSource> source = FilmSource::open(path);
        QRandomGenerator rng(31337);
        int at = frames / 2;
        for (int i = 0; i < 150; ++i) {
            // Of ten rolls, 0 jumps anywhere, 1 to 5 step forward and 6 to 9 step back. At either
            // end the clamp asks for the same picture again, which must work too.
            const int roll = int(rng.bounded(10));
            at = roll == 0 ? int(rng.bounded(frames))
                           : std::clamp(at + (roll < 6 ? 1 : -1), 0, frames - 1);
            QVERIFY2(source->frame(at) == reference[at], qPrintable(QString::number(at)));
            // Pauses of 0 to 7999 microseconds let the next request meet the worker at different
            // points of its work.
            QThread::usleep(rng.bounded(8000));
        }
    }

    // Pictures handed out stay valid after the source is gone (the player keeps the last one).
    void picturesOutliveTheirSource() {
        QImage kept;
        {
            std::unique_ptr<FilmSource> source = FilmSource::open(film(FilmKind::SmallMpeg1));
            kept = source->frame(7);
            source->frame(8);
        }
        // The source was destroyed at the end of the block, and picture 8 was asked for after 7,
        // so this reads pixels that must depend neither on the source nor on its latest picture.
        QCOMPARE(readFrameCode(kept), 7);
    }

    void rateIsTheFilmsNominalRate() {
        std::unique_ptr<FilmSource> source = FilmSource::open(film(FilmKind::SmallMpeg1));
        QCOMPARE(source->framesPerSecond(), 25.0);
    }

    void unusableFilesGiveAGermanError_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // This file is never created. The messages are compared in full, so rewording one in the
        // library means changing it here.
        QTest::newRow("missing") << dir_.filePath(QStringLiteral("fehlt.mpeg"))
                                 << QStringLiteral("Die Datei wurde nicht gefunden.");
        QTest::newRow("folder") << dir_.path()
                                << QStringLiteral("Der Name bezeichnet keine Datei.");
        QTest::newRow("empty") << writeFile(QStringLiteral("leer.mpeg"), {})
                               << QStringLiteral("Die Datei ist leer.");
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator rng(99);
        for (char& c : noise)
            c = char(rng.bounded(256));
        QTest::newRow("random bytes") << writeFile(QStringLiteral("rauschen.mpeg"), noise)
                                      << QStringLiteral("Das Dateiformat wird nicht unterstützt.");
        // The name ends like a film's, so this row shows that the content decides and not the
        // extension.
        QTest::newRow("text named .mpeg")
            << writeFile(QStringLiteral("text.mpeg"),
                         QByteArray("Das ist kein Film.\n").repeated(200))
            << QStringLiteral("Das Dateiformat wird nicht unterstützt.");
        // A playlist would make FFmpeg read other files; only film containers are opened.
        QTest::newRow("playlist") << writeFile(QStringLiteral("liste.mpeg"),
                                               "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                               "/etc/passwd\n#EXT-X-ENDLIST\n")
                                  << QStringLiteral("Das Dateiformat wird nicht unterstützt.");
    }
    void unusableFilesGiveAGermanError() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // An empty path means writeFile() failed; the row stops here instead of judging the error
        // for an empty name.
        QVERIFY(!path.isEmpty());
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { FilmSource::open(path); }), message);
    }

    // A film cut off in the middle opens as a shorter film; its intact pictures keep their
    // numbers and every access order still gives the pictures of a sequential decode.
    void truncatedFilmIsShorter() {
        QFile whole(film(FilmKind::Mpeg1ProgramStream));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString path = writeFile(QStringLiteral("halb.mpeg"), bytes.left(bytes.size() / 2));
        std::unique_ptr<FilmSource> sequential = FilmSource::open(path);
        const int frames = sequential->frameCount();
        // Besides checking the length, this keeps codes[i] below within bounds, as a failed
        // QVERIFY leaves the function.
        QVERIFY(frames > 20);
        QVERIFY(frames < defaultFrameCount(FilmKind::Mpeg1ProgramStream));
        QVector<QImage> reference;
        QList<int> codes;
        for (int i = 0; i < frames; ++i) {
            reference << sequential->frame(i);
            codes << readFrameCode(reference.last());
        }
        // Numbers are checked only for the first 20 pictures, well before the cut. Later ones may
        // be damaged, but the backward pass must still reproduce them exactly as the sequential
        // decode gave them.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(codes[i], i);
        std::unique_ptr<FilmSource> backward = FilmSource::open(path);
        for (int i = frames - 1; i >= 0; --i)
            QVERIFY2(backward->frame(i) == reference[i], qPrintable(QString::number(i)));
    }

    void framesOutsideTheFilmGiveAnError_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("before the first") << -1;
        // Numbers start at 0, so the frame count is the first number past the end. If testLength()
        // shortened the film, this index lies further out still.
        QTest::newRow("after the last") << defaultFrameCount(FilmKind::SmallMpeg1);
    }
    void framesOutsideTheFilmGiveAnError() {
        QFETCH(int, index);
        std::unique_ptr<FilmSource> source = FilmSource::open(film(FilmKind::SmallMpeg1));
        QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, source->frame(index));
        // The refused request must leave the source usable, so an ordinary picture is asked for
        // afterwards.
        QCOMPARE(readFrameCode(source->frame(1)), 1);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(FilmSourceTest)
#include "test_film_source.moc"
