// The measurement document without a window: the film and the pages are a fake that records
// what the document asks of them; boxes and file dialogs are answered by the script. Opening a
// measurement never loses the open one; a moved film is asked for; the close question follows
// what a file holds; recovery keeps every copy until its successor is on the disk.

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "core/WorkflowController.h"
#include "data/MeasurementFile.h"
#include "data/RecoveryStore.h"
#include "support/ScriptedDialogs.h"
#include "ui/document/Autosave.h"
#include "ui/document/MeasurementDocument.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

using namespace tavo;
using namespace tavo::testing;

namespace {

// The window's film and pages as the document sees them. Opening closes the film before, as the
// player does; a film named in `failing` then fails to open.
struct FakeWindow {
    MeasurementDocument* document = nullptr;
    QString film;
    int page = 0;
    int32_t position = 0;
    std::set<QString> failing;
    QStringList opened;

    MeasurementDocument::Window lend() {
        MeasurementDocument::Window window;
        window.openFilm = [this](const QString& path) {
            opened << path;
            film.clear();
            if (failing.count(path))
                throw EMCIDeviceError(QStringLiteral("Der Film lässt sich nicht öffnen"));
            film = path;
            page = 0;
            position = 0;
            document->session().resetForFilm();
        };
        window.filmOpen = [this] { return !film.isEmpty(); };
        window.filmPath = [this] { return film; };
        window.position = [this] { return position; };
        window.shownPosition = [this] { return position; };
        window.seek = [this](int32_t frame) { position = frame; };
        window.step = [this] { ++position; };
        window.page = [this] { return page; };
        window.showPage = [this](int shown) { page = shown; };
        return window;
    }
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

RecordedPoint pointOn(int32_t frame) {
    RecordedPoint point;
    point.frame = frame;
    point.place = QPointF(10 + frame, 20);
    point.t = frame / 25.0L;
    point.x = frame;
    point.y = 2 * frame;
    return point;
}

// A document on its own recovery folder, shown by a fake window on the film `film`, recording.
struct Shown {
    ScriptedDialogs dialogs;
    FakeWindow window;
    MeasurementDocument document;

    Shown(const QString& film, const QString& recoveryFolder)
        : document(dialogs, std::make_unique<RecoveryStore>(recoveryFolder)) {
        window.document = &document;
        document.setWindow(window.lend());
        window.film = film;
    }
    void record(std::initializer_list<int32_t> frames) {
        if (!document.session().state().RecordingActive)
            document.session().startRecording();
        for (int32_t frame : frames)
            document.session().appendPoint(pointOn(frame));
        window.position = frames.size() ? *(frames.end() - 1) + 1 : window.position;
    }
    std::vector<int32_t> frames() const {
        std::vector<int32_t> result;
        for (const RecordedPoint& p : document.session().points())
            result.push_back(p.frame);
        return result;
    }
};

} // namespace

class TestMeasurementDocument : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString filmA_, filmB_;

    QString recoveryFolder(const QString& name) { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        filmA_ = dir_.filePath(QStringLiteral("a.mp4"));
        filmB_ = dir_.filePath(QStringLiteral("b.mp4"));
        writeFile(filmA_, QByteArray(5000, 'a'));
        writeFile(filmB_, QByteArray(7000, 'b'));
    }

    // Unsaved points ask at closing; saved in a file, exported or nothing recorded they do not.
    void closingAsksOnlyForRowsNothingHolds() {
        Shown shown(filmA_, recoveryFolder("close"));
        QVERIFY(!shown.document.closingLosesRows());
        shown.record({3, 4});
        QVERIFY(shown.document.closingLosesRows());
        shown.document.save(dir_.filePath(QStringLiteral("close.tavo")));
        QVERIFY(!shown.document.unsaved());
        QVERIFY(!shown.document.closingLosesRows());
        shown.record({5});
        QVERIFY(shown.document.closingLosesRows());
        shown.document.session().markExported();
        QVERIFY(!shown.document.closingLosesRows());
    }

    // Closing asks only when rows would be lost: "Nein" stays, "Ja" closes, "Speichern" closes
    // once the save worked; a box closed otherwise closes.
    void closeQuestionAnswers() {
        Shown shown(filmA_, recoveryFolder("close-answers"));
        int saves = 0;
        const auto save = [&saves](bool works) {
            return [&saves, works] { return ++saves, works; };
        };
        QVERIFY(shown.document.mayClose(save(true)));
        QVERIFY(shown.dialogs.shown().empty());
        shown.record({1, 2});
        const struct {
            DialogAnswer answer;
            bool saveWorks;
            bool closes;
            int saves;
        } cases[] = {{DialogAnswer::No, true, false, 0},
                     {DialogAnswer::Yes, true, true, 0},
                     {DialogAnswer::Closed, true, true, 0},
                     {DialogAnswer::Save, false, false, 1},
                     {DialogAnswer::Save, true, true, 1}};
        for (const auto& c : cases) {
            saves = 0;
            shown.dialogs.expectQuestion(c.answer);
            QCOMPARE(shown.document.mayClose(save(c.saveWorks)), c.closes);
            QCOMPARE(saves, c.saves);
            QVERIFY(shown.dialogs.allConsumed());
            QVERIFY(shown.dialogs.last().text.contains(QStringLiteral("Beim Beenden")));
        }
    }

    // The pages' rules work on the document alone: leaving the recording asks, "Nein" brings the
    // recording page back; a recording page without a calibration says so and shows the set-up.
    void pagesAskThroughTheDocument() {
        Shown shown(filmA_, recoveryFolder("pages"));
        shown.window.page = MeasurementDocument::RecordingPage;
        shown.dialogs.expectMessage();
        shown.document.workflow().pageChanged();
        QVERIFY(shown.dialogs.allConsumed());
        QCOMPARE(shown.dialogs.last().text, QStringLiteral("Initialisierung unvollständig!"));
        QCOMPARE(shown.window.page, int(MeasurementDocument::SetUpPage));

        shown.record({4});
        shown.window.page = MeasurementDocument::FilmPage;
        shown.dialogs.expectQuestion(DialogAnswer::No);
        shown.dialogs.expectMessage(); // back on the recording page, which is still not set up
        shown.document.workflow().pageChanged();
        QVERIFY(shown.dialogs.allConsumed());
        QVERIFY(shown.dialogs.shown()[1].text.contains(QStringLiteral("Beim Verlassen")));
        QVERIFY(shown.document.session().state().RecordingActive);
        QCOMPARE(shown.frames(), std::vector<int32_t>({4}));

        shown.window.page = MeasurementDocument::FilmPage;
        shown.dialogs.expectQuestion(DialogAnswer::Yes);
        shown.document.workflow().pageChanged();
        QVERIFY(shown.dialogs.allConsumed());
        QVERIFY(!shown.document.session().state().RecordingActive);
    }

    // The trail shows while a recording is set up and "Marker unsichtbar" did not hide it; the
    // magnifier, when ticked, wherever a press measures, never under the help text or without
    // a film.
    void overlaysFollowTheMeasurement() {
        using Flags = MeasurementDocument::WindowFlags;
        Shown shown(filmA_, recoveryFolder("overlays"));
        MeasurementSession& session = shown.document.session();
        const auto check = [&](const Flags& flags, bool trail, bool magnifier) {
            const MeasurementDocument::OverlayFlags overlays = shown.document.overlays(flags);
            QCOMPARE(overlays.trail, trail);
            QCOMPARE(overlays.magnifier, magnifier);
        };
        const Flags ticked{true, false, false}, plain{false, false, false};
        check(ticked, false, false); // nothing armed: a press measures nothing
        for (ClickModeValue armed : {cmXAxis, cmYAxis, cmMin, cmMax, cmPivot}) {
            session.armClick(armed);
            check(ticked, false, true);
            check(plain, false, false);
        }
        shown.record({1});
        check(ticked, true, true);
        check({true, true, false}, true, false);   // the help text covers the video
        check({false, false, true}, false, false); // "Marker unsichtbar"
        shown.window.film.clear();
        check(ticked, true, false);
    }

    // Tracking starts from the selected body's last point, with a film and a recording.
    void trackingStartsFromTheSelectedBodysLastPoint() {
        Shown shown(filmA_, recoveryFolder("track"));
        QVERIFY(!shown.document.trackingStart());
        shown.record({1, 2});
        QCOMPARE(shown.document.trackingStart()->frame, 2);
        shown.document.session().addBody();
        QVERIFY(!shown.document.trackingStart()); // the new body has no point yet
        shown.document.session().selectBody(0);
        QCOMPARE(shown.document.trackingStart()->frame, 2);
        shown.document.session().releaseRecording();
        QVERIFY(!shown.document.trackingStart());
        shown.document.session().startRecording();
        shown.record({5});
        shown.window.film.clear();
        QVERIFY(!shown.document.trackingStart());
    }

    // A refused file, a film that fails to open and a cancelled search leave the measurement
    // and the film as they were; the open film is opened again where its opening closed it.
    void openingNeverLosesTheOpenMeasurement() {
        const QString saved = dir_.filePath(QStringLiteral("b.tavo"));
        {
            Shown other(filmB_, recoveryFolder("b"));
            other.record({10, 11, 12});
            other.window.page = 2;
            other.document.save(saved);
        }
        const QString damaged = dir_.filePath(QStringLiteral("kaputt.tavo"));
        writeFile(damaged, "{\"format\": \"tavo-messung\"");

        Shown shown(filmA_, recoveryFolder("open"));
        shown.record({1, 2});
        shown.window.page = 2;
        const std::vector<int32_t> before = shown.frames();

        QVERIFY_THROWS_EXCEPTION(EInOutError, shown.document.openMeasurement(damaged));
        QVERIFY(shown.window.opened.isEmpty());
        QCOMPARE(shown.frames(), before);

        shown.window.failing = {filmB_};
        QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, shown.document.openMeasurement(saved));
        QCOMPARE(shown.window.opened, QStringList({filmB_, filmA_}));
        QCOMPARE(shown.window.film, filmA_);
        QCOMPARE(shown.frames(), before);
        QCOMPARE(shown.window.page, 2);
        QCOMPARE(shown.window.position, 3);
        QVERIFY(shown.document.session().state().RecordingActive);
        QVERIFY(shown.document.unsaved());
        QVERIFY(shown.document.closingLosesRows());

        shown.window.failing.clear();
        shown.document.openMeasurement(saved);
        QCOMPARE(shown.window.film, filmB_);
        QCOMPARE(shown.frames(), std::vector<int32_t>({10, 11, 12}));
        QCOMPARE(shown.window.page, 2);
        QVERIFY(!shown.document.closingLosesRows());
        QVERIFY(shown.dialogs.allConsumed());
    }

    // A film that is neither where it was nor beside the file is asked for; a wrong film is
    // refused, a cancelled search refuses the file as before, and nothing changes meanwhile.
    void movedFilmIsAskedFor() {
        QTemporaryDir elsewhere;
        const QString film = dir_.filePath(QStringLiteral("wandert.mp4"));
        writeFile(film, QByteArray(6000, 'w'));
        const QString measurement = dir_.filePath(QStringLiteral("wandert.tavo"));
        {
            Shown saver(film, recoveryFolder("w"));
            saver.record({7});
            saver.document.save(measurement);
        }
        const QString moved = elsewhere.filePath(QStringLiteral("umbenannt.mp4"));
        QVERIFY(QFile::rename(film, moved));

        Shown shown(filmA_, recoveryFolder("moved"));
        shown.record({1});
        shown.dialogs.expectFile(QString());
        QVERIFY_THROWS_EXCEPTION(EInOutError, shown.document.openMeasurement(measurement));
        QCOMPARE(shown.dialogs.fileDialogs().back().title, QStringLiteral("Film suchen …"));
        shown.dialogs.expectFile(filmB_);
        QVERIFY_THROWS_EXCEPTION(EInOutError, shown.document.openMeasurement(measurement));
        QVERIFY(shown.dialogs.last().text.contains(QStringLiteral("wandert.mp4")));
        QCOMPARE(shown.frames(), std::vector<int32_t>({1}));
        QVERIFY(shown.window.opened.isEmpty());

        shown.dialogs.expectFile(moved);
        shown.document.openMeasurement(measurement);
        QCOMPARE(shown.window.film, moved);
        QCOMPARE(shown.frames(), std::vector<int32_t>({7}));
        QVERIFY(shown.dialogs.allConsumed());
    }

    // "Nein" and a recovery that fails set the file aside under a name of its own each time;
    // a closed box keeps it for the next start; "Ja" restores it, unsaved and unexported, and
    // the left file goes once the own copy reads back.
    void recoveryKeepsEveryCopy() {
        const QString folder = recoveryFolder("recovery");
        const auto leave = [&](const QString& name, const QString& film) {
            Shown crashed(film, folder);
            crashed.record({4, 5});
            QVERIFY(QDir().mkpath(folder));
            writeMeasurementFile(crashed.document.snapshot(), folder + "/" + name);
        };
        const auto files = [&](const QString& pattern) {
            return QDir(folder).entryList({pattern}, QDir::Files);
        };

        leave(QStringLiteral("tavo-1.tavo"), filmA_);
        {
            Shown next(filmB_, folder);
            next.dialogs.expectQuestion(DialogAnswer::Closed);
            QVERIFY(!next.document.offerRecovery());
        }
        QCOMPARE(files("tavo-*.tavo"), QStringList({"tavo-1.tavo"}));
        for (int time = 0; time < 2; ++time) {
            if (time == 1)
                leave(QStringLiteral("tavo-2.tavo"), filmA_);
            Shown next(filmB_, folder);
            next.dialogs.expectQuestion(DialogAnswer::No);
            QVERIFY(!next.document.offerRecovery());
        }
        QCOMPARE(files("tavo-*.tavo"), QStringList());
        QCOMPARE(files("nicht-wiederhergestellt-*.tavo").size(), 2);

        // A program with this program's process id left its file under the earlier name.
        leave(QStringLiteral("tavo-%1.tavo").arg(QCoreApplication::applicationPid()), filmA_);
        {
            Shown next(filmB_, folder);
            QVERIFY(!next.document.recovery().ownFile().endsWith(
                QStringLiteral("tavo-%1.tavo").arg(QCoreApplication::applicationPid())));
            next.dialogs.expectQuestion(DialogAnswer::Yes);
            QVERIFY(next.document.offerRecovery());
            QCOMPARE(next.window.film, filmA_);
            QCOMPARE(next.frames(), std::vector<int32_t>({4, 5}));
            QVERIFY(next.document.closingLosesRows());
            QCOMPARE(files("tavo-*.tavo"),
                     QStringList({QFileInfo(next.document.recovery().ownFile()).fileName()}));
            next.document.closed();
        }

        // Its own copy cannot be written: the left file stays for the next start.
        leave(QStringLiteral("tavo-3.tavo"), filmA_);
        {
            Shown next(filmB_, folder);
            QVERIFY(QDir().mkpath(next.document.recovery().ownFile()));
            next.dialogs.expectQuestion(DialogAnswer::Yes);
            QVERIFY(next.document.offerRecovery());
            QCOMPARE(next.frames(), std::vector<int32_t>({4, 5}));
            QVERIFY(QFile::exists(folder + QStringLiteral("/tavo-3.tavo")));
            QVERIFY(QDir().rmdir(next.document.recovery().ownFile()));
            next.document.closed();
        }
        QCOMPARE(files("nicht-wiederhergestellt-*.tavo").size(), 2);
    }

    // An autosave that cannot be written is told once, tried again, and its end is told.
    void failedAutosaveIsToldOnceAndRetried() {
        Shown shown(filmA_, recoveryFolder("failing"));
        QSignalSpy failed(&shown.document, &MeasurementDocument::autosaveFailed);
        QSignalSpy working(&shown.document, &MeasurementDocument::autosaveWorking);
        Autosave& autosave = shown.document.autosave();
        std::chrono::steady_clock::time_point now{};
        autosave.setClock([&] { return now; });
        const QString own = shown.document.recovery().ownFile();
        QVERIFY(QDir().mkpath(own)); // a folder where the file should be: every write fails
        for (int second = 0; second < 3; ++second) {
            shown.record({second});
            now += std::chrono::seconds(2);
            autosave.poll();
            autosave.waitForDisk();
            QCoreApplication::processEvents();
        }
        QCOMPARE(failed.size(), 1);
        QCOMPARE(working.size(), 0);
        QVERIFY(QDir().rmdir(own));
        now += std::chrono::seconds(2);
        QTRY_COMPARE(working.size(), 1); // the retry, without another change
        QCOMPARE(readMeasurementFile(own).points.size(), size_t(3));
        shown.document.closed();
    }
};

QTEST_MAIN(TestMeasurementDocument)
#include "test_measurement_document.moc"
