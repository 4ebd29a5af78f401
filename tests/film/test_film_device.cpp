// The film device on real generated films: what each command does to the frame on screen, to
// playback, to the error code, and what it reports through its signals.

#include "core/Errors.h"
#include "film/FilmDevice.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "support/RaisedMessage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>

using namespace tavo;
using filmgen::FilmKind;
using tavo::testing::raisedMessage;

namespace {

const QString kNoDevice = QStringLiteral("Kein MCI-Gerät geöffnet");

// The device, and the frame numbers of every picture it reported, in order.
struct Rig {
    FilmDevice device;
    QList<int> shown;
    int ended = 0;
    explicit Rig(const QString& film = {}) {
        QObject::connect(&device, &FilmDevice::pictureChanged, [this](const QImage& picture) {
            shown << (picture.isNull() ? -1 : filmgen::readFrameCode(picture));
        });
        QObject::connect(&device, &FilmDevice::playbackEnded, [this] { ++ended; });
        if (!film.isEmpty())
            device.open(film);
    }
    int onScreen() const { return filmgen::readFrameCode(device.picture()); }
};

// Lets the event loop run for `ms` milliseconds: long enough for a running playback to show
// several pictures at 25 per second.
void letTimePass(int ms) {
    QTest::qWait(ms);
}

} // namespace

class FilmDeviceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString film40_; // 40 frames, 160 x 120, 25 per second

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        film40_ = dir_.filePath("forty.mpeg");
        filmgen::makeTestFilm(FilmKind::SmallMpeg1, film40_, 40);
    }

    void withoutFilm_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"step", "seek", "length", "play", "pause", "resume", "stop"})
            QTest::newRow(c) << QString(c);
    }
    // Every command that needs a film refuses without one, before and after a film was open;
    // the position query does not.
    void withoutFilm() {
        QFETCH(QString, command);
        const std::map<QString, std::function<void(FilmDevice&)>> commands = {
            {"step", [](FilmDevice& d) { d.step(1); }},
            {"seek", [](FilmDevice& d) { d.seek(3); }},
            {"length", [](FilmDevice& d) { d.length(); }},
            {"play", [](FilmDevice& d) { d.play(); }},
            {"pause", [](FilmDevice& d) { d.pause(); }},
            {"resume", [](FilmDevice& d) { d.resume(); }},
            {"stop", [](FilmDevice& d) { d.stop(); }},
        };
        Rig fresh;
        Rig closed(film40_);
        closed.device.seek(7);
        closed.device.close();
        QCOMPARE(closed.shown, (QList<int>{0, 7, -1})); // close clears the picture
        for (Rig* rig : {&fresh, &closed}) {
            QCOMPARE(raisedMessage<EMCIDeviceError>([&] { commands.at(command)(rig->device); }),
                     kNoDevice);
            QCOMPARE(rig->device.position(), 0);
            QCOMPARE(rig->device.mode(), FilmDevice::Mode::NotOpen);
            QVERIFY(rig->device.picture().isNull());
        }
    }

    void openFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing.mpeg" << QByteArray()
                                 << QStringLiteral("Die Datei wurde nicht gefunden.");
        QTest::newRow("text") << "notes.avi" << QByteArray("kein Film, nur Text\n")
                              << QStringLiteral("Das Dateiformat wird nicht unterstützt.");
    }
    // A file that cannot be opened gives the back-end's German text; the film open before is
    // closed, and a good one opens again afterwards.
    void openFailure() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = dir_.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Rig rig(film40_);
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { rig.device.open(path); }), message);
        QVERIFY(!rig.device.isOpen());
        QCOMPARE(rig.device.error(), int(FilmDevice::DecodeFailed));
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { rig.device.step(1); }), kNoDevice);
        rig.device.open(film40_);
        QCOMPARE(rig.device.length(), 40);
        QCOMPARE(rig.onScreen(), 0);
    }

    // An open that takes longer than the quiet period (zero here) goes on while the event loop
    // runs: it tells so, reports its progress up to the whole film, and tells its end.
    void longOpenReportsProgress() {
        Rig rig;
        rig.device.setQuietPeriod(std::chrono::milliseconds(0));
        QList<int> progress;
        QStringList events;
        QObject::connect(&rig.device, &FilmDevice::openTakesLong, [&] { events << "long"; });
        QObject::connect(&rig.device, &FilmDevice::openProgress,
                         [&](int permille) { progress << permille; });
        QObject::connect(&rig.device, &FilmDevice::openFinished, [&] { events << "finished"; });
        // Runs inside the open, once the event loop turns.
        bool loopRan = false;
        QTimer::singleShot(0, [&] { loopRan = events == QStringList{"long"}; });
        rig.device.open(film40_);
        QVERIFY(loopRan);
        QCOMPARE(events, (QStringList{"long", "finished"}));
        QVERIFY(!progress.isEmpty());
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(rig.device.length(), 40);
        QCOMPARE(rig.onScreen(), 0);
    }

    // Cancelling fails the open with its own message, even when the film was read meanwhile;
    // the film open before stays closed, as after any failed open.
    void cancelledOpenFails() {
        Rig rig(film40_);
        rig.device.setQuietPeriod(std::chrono::milliseconds(0));
        QObject::connect(&rig.device, &FilmDevice::openTakesLong, &rig.device,
                         &FilmDevice::cancelOpen);
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { rig.device.open(film40_); }),
                 QStringLiteral("Das Öffnen des Films wurde abgebrochen."));
        QVERIFY(!rig.device.isOpen());
        QCOMPARE(rig.device.error(), int(FilmDevice::DecodeFailed));
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { rig.device.step(1); }), kNoDevice);
        // Commands that come while an open runs find no film; a second open is refused.
        QObject::disconnect(&rig.device, &FilmDevice::openTakesLong, nullptr, nullptr);
        QStringList during;
        QObject::connect(&rig.device, &FilmDevice::openTakesLong, [&] {
            during << raisedMessage<EMCIDeviceError>([&] { rig.device.seek(3); })
                   << raisedMessage<EMCIDeviceError>([&] { rig.device.open(film40_); });
        });
        rig.device.open(film40_);
        QCOMPARE(during,
                 (QStringList{kNoDevice, QStringLiteral("Es wird schon ein Film geöffnet.")}));
        QCOMPARE(rig.device.length(), 40);
    }

    void steps_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("expected");
        QTest::newRow("one forward") << 0 << 1 << 1;
        QTest::newRow("one forward in the middle") << 20 << 1 << 21;
        QTest::newRow("one back") << 20 << -1 << 19;
        QTest::newRow("four forward") << 10 << 4 << 14;
        QTest::newRow("four back") << 10 << -4 << 6;
        QTest::newRow("forward at the last frame") << 39 << 1 << 39;
        QTest::newRow("back at the first frame") << 0 << -1 << 0;
        QTest::newRow("forward past the end") << 37 << 4 << 39;
        QTest::newRow("back past the start") << 2 << -4 << 0;
    }
    // A step moves exactly `frames` pictures, stopping at either end, and shows the picture it
    // arrives at once; a step that cannot move shows nothing new.
    void steps() {
        QFETCH(int, start);
        QFETCH(int, frames);
        QFETCH(int, expected);
        Rig rig(film40_);
        rig.device.seek(start);
        rig.shown.clear();
        rig.device.step(frames);
        QCOMPARE(rig.device.position(), expected);
        QCOMPARE(rig.onScreen(), expected);
        QCOMPARE(rig.shown, expected == start ? QList<int>{} : QList<int>{expected});
        QCOMPARE(rig.device.error(), int(FilmDevice::NoError));
    }

    // Single steps through the whole film, forward and back, each land on the next picture.
    void singleStepsVisitEveryPicture() {
        Rig rig(film40_);
        for (int i = 1; i < 40; ++i)
            rig.device.step(1);
        for (int i = 38; i >= 0; --i)
            rig.device.step(-1);
        QList<int> expected{0};
        for (int i = 1; i < 40; ++i)
            expected << i;
        for (int i = 38; i >= 0; --i)
            expected << i;
        QCOMPARE(rig.shown, expected);
    }

    void seek_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("inside") << 23 << 23 << int(FilmDevice::NoError);
        QTest::newRow("last frame") << 39 << 39 << int(FilmDevice::NoError);
        QTest::newRow("length") << 40 << 39 << int(FilmDevice::OutOfRange);
        QTest::newRow("minus one") << -1 << 0 << int(FilmDevice::OutOfRange);
        QTest::newRow("far beyond") << 1000000 << 39 << int(FilmDevice::OutOfRange);
    }
    // A seek shows exactly its frame; one outside the film stops at the film's end, raises
    // nothing and leaves its error code.
    void seek() {
        QFETCH(int, target);
        QFETCH(int, expected);
        QFETCH(int, error);
        Rig rig(film40_);
        rig.device.seek(11);
        rig.device.seek(target);
        QCOMPARE(rig.device.position(), expected);
        QCOMPARE(rig.onScreen(), expected);
        QCOMPARE(rig.device.error(), error);
    }

    // Play shows the pictures in order at the film's rate to the last one, then reports the
    // end once, through the event loop. Play at the end ends at once: no rewinding.
    void playToTheEnd() {
        Rig rig(film40_);
        rig.device.seek(30);
        rig.shown.clear();
        rig.device.play();
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Playing);
        QVERIFY(QTest::qWaitFor([&] { return rig.ended > 0; }));
        QCOMPARE(rig.ended, 1);
        QCOMPARE(rig.device.position(), 39);
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Stopped);
        QVERIFY(!rig.shown.isEmpty());
        QCOMPARE(rig.shown.last(), 39);
        QVERIFY(std::is_sorted(rig.shown.begin(), rig.shown.end()));
        QVERIFY(rig.shown.first() > 30);

        rig.device.play();
        QCOMPARE(rig.ended, 1); // reported later, not from inside play()
        QVERIFY(QTest::qWaitFor([&] { return rig.ended > 1; }));
        QCOMPARE(rig.device.position(), 39);
    }

    // A pause holds the film where it stands for as long as it lasts; resume goes on from
    // there to the end.
    void pauseHoldsThePicture() {
        Rig rig(film40_);
        rig.device.play();
        QVERIFY(QTest::qWaitFor([&] { return rig.device.position() >= 2; }));
        rig.device.pause();
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Paused);
        const int held = rig.device.position();
        QVERIFY(held < 30);
        rig.shown.clear();
        letTimePass(400); // ten pictures' time
        QCOMPARE(rig.device.position(), held);
        QCOMPARE(rig.onScreen(), held);
        QCOMPARE(rig.shown, QList<int>{});
        QCOMPARE(rig.ended, 0);

        rig.device.resume();
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Playing);
        QVERIFY(QTest::qWaitFor([&] { return rig.ended > 0; }));
        QCOMPARE(rig.device.position(), 39);
        QVERIFY(!rig.shown.isEmpty());
        QVERIFY(rig.shown.first() > held);
        QVERIFY(std::is_sorted(rig.shown.begin(), rig.shown.end()));
    }

    // Pause outside a playback and resume outside a pause change nothing.
    void pauseAndResumeOutsidePlayback() {
        Rig rig(film40_);
        rig.device.seek(5);
        rig.device.pause();
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Stopped);
        rig.device.resume();
        QCOMPARE(rig.device.mode(), FilmDevice::Mode::Stopped);
        letTimePass(100);
        QCOMPARE(rig.device.position(), 5);
        QCOMPARE(rig.ended, 0);
    }

    void commandsEndAPlayback_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("paused");
        for (const char* c : {"step", "seek", "stop", "close"}) {
            QTest::newRow(c) << QString(c) << false;
            QTest::newRow(qPrintable(QString(c) + " while paused")) << QString(c) << true;
        }
    }
    // A step, a seek, stop or close ends a running or held playback; the end is reported once,
    // later, through the event loop.
    void commandsEndAPlayback() {
        QFETCH(QString, command);
        QFETCH(bool, paused);
        Rig rig(film40_);
        rig.device.seek(10);
        rig.device.play();
        if (paused)
            rig.device.pause();
        if (command == "step")
            rig.device.step(1);
        else if (command == "seek")
            rig.device.seek(3);
        else if (command == "stop")
            rig.device.stop();
        else
            rig.device.close();
        QCOMPARE(rig.ended, 0);
        QCOMPARE(rig.device.mode(),
                 command == "close" ? FilmDevice::Mode::NotOpen : FilmDevice::Mode::Stopped);
        QVERIFY(QTest::qWaitFor([&] { return rig.ended > 0; }));
        letTimePass(100);
        QCOMPARE(rig.ended, 1);
        if (command == "seek")
            QCOMPARE(rig.device.position(), 3);
    }
};

QTEST_GUILESS_MAIN(FilmDeviceTest)
#include "test_film_device.moc"
