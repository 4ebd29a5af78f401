// Autosave and recovery: the pace of the autosave, and a program killed a second after its
// last press whose measurement the next start offers ("Nein" keeps it aside once, "Ja"
// restores every row, the page and the picture).

#include "core/MeasurementSnapshot.h"
#include "data/RecoveryStore.h"
#include "support/TavoWindow.h"
#include "ui/TavoProject.h"
#include "ui/document/Autosave.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <csignal>

using namespace tavo;
using namespace tavo::testing;
using std::chrono::steady_clock;

namespace {

const char* const kChild = "TAVO_TEST_RECOVERY_CHILD";
const char* const kBigFilm = "TAVO_TEST_RECOVERY_BIG_FILM";

// Film places of a 1920 × 1080 film: the marks (X axis, Y axis, scale ends 1600 mm apart) and
// three places of the body.
const QPointF kMarks[] = {{1800, 1000}, {100, 100}, {100, 1050}, {1700, 1050}};
const QPointF kBody[] = {{400, 700}, {800, 500}, {1200, 450}};

void pressPlace(const TTavoForm& form, QPointF place) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.session().panelPixelOf(place));
}

QStringList recoveryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.tavo")}, QDir::Files, QDir::Name);
}

// Every recorded row of the window's table, one text each.
QStringList rowsOf(const TTavoForm& form) {
    const WindowControls ui(form);
    QStringList rows;
    for (int r = 1; r < ui.Table->RowCount(); ++r)
        if (!ui.Table->Cell(0, r).isEmpty())
            rows << QStringList{ui.Table->Cell(0, r), ui.Table->Cell(1, r), ui.Table->Cell(2, r)}
                        .join(QLatin1Char('|'));
    return rows;
}

// Runs the program (in this process) while `check` looks at its shown window and closes it.
int runProgram(ScriptedDialogs& dialogs, const std::function<void(TTavoForm&)>& check) {
    QObject context; // a start that fails never runs the check
    QTimer::singleShot(0, &context, [&] {
        QVERIFY(TavoForm);
        check(*TavoForm);
        TavoForm->close();
    });
    QApplication::setQuitOnLastWindowClosed(true); // test windows turn it off
    return runTavo(*qApp, dialogs);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    // Changes of the points are written at once after a quiet second, else together a second
    // after the last write; a page change is written at once; nothing unsaved removes the file.
    void autosavePace() {
        QTemporaryDir folder;
        RecoveryStore store(folder.path());
        int written = 0;
        bool unsaved = true;
        Autosave autosave(store, [&]() -> std::optional<MeasurementSnapshot> {
            if (!unsaved)
                return std::nullopt;
            ++written;
            MeasurementSnapshot snapshot;
            snapshot.film.path = folder.filePath(QStringLiteral("film.mp4"));
            return snapshot;
        });
        steady_clock::time_point now{};
        autosave.setClock([&] { return now; });

        autosave.pointsChanged();
        autosave.poll();
        QCOMPARE(written, 1);
        autosave.waitForDisk();
        QCOMPARE(recoveryFiles(folder.path()), QStringList{QFileInfo(store.ownFile()).fileName()});

        now += std::chrono::milliseconds(400);
        autosave.pointsChanged();
        autosave.pointsChanged();
        autosave.poll();
        QCOMPARE(written, 1); // within the second: waits
        now += std::chrono::milliseconds(600);
        autosave.poll();
        QCOMPARE(written, 2); // both changes at once
        autosave.poll();
        QCOMPARE(written, 2);

        now += std::chrono::milliseconds(10);
        autosave.pageChanged();
        autosave.poll();
        QCOMPARE(written, 3);

        unsaved = false;
        autosave.pointsChanged();
        now += std::chrono::seconds(1);
        autosave.poll();
        autosave.waitForDisk();
        QCOMPARE(recoveryFiles(folder.path()), QStringList());
    }

    void killedProgramIsOffered() {
        if (qEnvironmentVariableIsSet(kChild)) {
            recordAndWaitForTheKill();
            return;
        }
        QTemporaryDir state;
        QVERIFY(state.isValid());
        const QString folder = state.filePath(QStringLiteral("tavo"));
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setReadChannel(QProcess::StandardOutput);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("killedProgramIsOffered")});
        QByteArray told;
        while (!told.contains("bereit\n") && child.waitForReadyRead(120000))
            told += child.readAllStandardOutput();
        QVERIFY2(told.contains("bereit\n"), child.readAllStandardError().constData());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QStringList rows =
            QString::fromUtf8(told).split(QLatin1Char('\n')).filter(QLatin1String("|"));
        QCOMPARE(rows.size(), 3);
        const QStringList left = recoveryFiles(folder);
        QCOMPARE(left.size(), 1);

        CurrentFolder current(smallFilmFolder(TavoWindow::DefaultFrames));
        // "Nein": the program starts on its demo film, the file is kept aside, not offered again.
        {
            ScriptedDialogs dialogs;
            dialogs.expectQuestion(DialogAnswer::No);
            QCOMPARE(runProgram(dialogs, [](TTavoForm& form) { QVERIFY(rowsOf(form).isEmpty()); }),
                     0);
            QVERIFY(dialogs.shown().front().text.contains(QStringLiteral("Wiederherstellen?")));
            QCOMPARE(recoveryFiles(folder), QStringList{"nicht-wiederhergestellt.tavo"});
        }
        {
            ScriptedDialogs dialogs; // no question
            QCOMPARE(runProgram(dialogs, [](TTavoForm&) {}), 0);
        }
        // Left again as a program would have left it: "Ja" restores every row, the recording
        // page and the picture after the last press.
        QVERIFY(QFile::rename(QDir(folder).filePath("nicht-wiederhergestellt.tavo"),
                              QDir(folder).filePath(left.first())));
        ScriptedDialogs dialogs;
        dialogs.expectQuestion(DialogAnswer::Yes);
        dialogs.expectQuestion(DialogAnswer::Yes); // closing lets the unexported rows go
        QStringList restored;
        QString page;
        int position = -1;
        QCOMPARE(runProgram(dialogs,
                            [&](TTavoForm& form) {
                                const WindowControls ui(form);
                                restored = rowsOf(form);
                                page = ui.StepPageControl->ActivePage()->objectName();
                                position = ui.VideoMediaPlayer->Position();
                            }),
                 0);
        QVERIFY(dialogs.allConsumed());
        QCOMPARE(restored, rows);
        QCOMPARE(page, QStringLiteral("AblaufTabSheet"));
        QCOMPARE(position, 15);
        QCOMPARE(recoveryFiles(folder), QStringList()); // a clean close leaves nothing behind
        qunsetenv("XDG_STATE_HOME");
    }

    // Recorded in an enlarged window and killed; restored at the default size, presses on the
    // same film places give the same millimetres.
    void killedInALargeWindow() {
        if (qEnvironmentVariableIsSet(kChild)) {
            recordLargeAndWaitForTheKill();
            return;
        }
        QTemporaryDir state, films;
        QVERIFY(state.isValid() && films.isValid());
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1,
                              films.filePath(QStringLiteral("demo.mpeg")), 20, QSize(1920, 1080));
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(kBigFilm), films.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setReadChannel(QProcess::StandardOutput);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("killedInALargeWindow")});
        QByteArray told;
        while (!told.contains("bereit\n") && child.waitForReadyRead(120000))
            told += child.readAllStandardOutput();
        QVERIFY2(told.contains("bereit\n"), child.readAllStandardError().constData());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        // x;y of each recorded point, as the killed program measured them.
        std::vector<QPointF> before;
        for (const QString& line : QString::fromUtf8(told).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("xy ")))
                before.emplace_back(line.mid(3).section(QLatin1Char(';'), 0, 0).toDouble(),
                                    line.mid(3).section(QLatin1Char(';'), 1, 1).toDouble());
        QCOMPARE(before.size(), size_t(3));

        CurrentFolder current(films.path());
        ScriptedDialogs dialogs;
        dialogs.expectQuestion(DialogAnswer::Yes);
        dialogs.expectQuestion(DialogAnswer::Yes); // closing lets the unexported rows go
        std::vector<QPointF> after;
        QCOMPARE(runProgram(dialogs,
                            [&](TTavoForm& form) {
                                const WindowControls ui(form);
                                const FilmCalibration& c = form.session().calibration();
                                // The marks stand where the smaller window shows their places.
                                QCOMPARE(ui.XPanel->y(), form.session().panelPixelOf(c.xAxis).y());
                                QCOMPARE(ui.MaxPanel->pos(),
                                         form.session().panelPixelOf(c.scaleMax));
                                for (const QPointF place : kBody)
                                    pressPlace(form, place);
                                // A press that came while a picture was decoded is recorded
                                // once it is shown.
                                QVERIFY(QTest::qWaitFor(
                                    [&] { return !ui.VideoMediaPlayer->Pending(); }, 20000));
                                const auto& points = form.session().points();
                                for (size_t i = 3; i < points.size(); ++i)
                                    after.emplace_back(double(points[i].x), double(points[i].y));
                            }),
                 0);
        QCOMPARE(after.size(), size_t(3));
        // Two panel pixels of the smaller window: 2 · 2.27 film pixels of 1 mm each.
        for (size_t i = 0; i < 3; ++i)
            QVERIFY2(std::abs(after[i].x() - before[i].x()) < 4.6 &&
                         std::abs(after[i].y() - before[i].y()) < 4.6,
                     qPrintable(QStringLiteral("%1;%2 against %3;%4")
                                    .arg(after[i].x())
                                    .arg(after[i].y())
                                    .arg(before[i].x())
                                    .arg(before[i].y())));
        qunsetenv("XDG_STATE_HOME");
    }

private:
    // The killed program on the big film, in an enlarged window: calibrated and three presses
    // on film places, its clock moved on by a second; it tells x;y of its points and waits.
    static void recordLargeAndWaitForTheKill() {
        TavoWindow window(qEnvironmentVariable(kBigFilm));
        auto* autosave = window.form->findChild<Autosave*>(QStringLiteral("Autosave"));
        QVERIFY(autosave);
        steady_clock::time_point now{};
        autosave->setClock([&] { return now; });
        window.form->resize(1590, 990);
        QPushButton* const sets[] = {window->XButton, window->YButton, window->MinButton,
                                     window->MaxButton};
        for (int i = 0; i < 4; ++i) {
            sets[i]->click();
            pressPlace(*window.form, kMarks[i]);
        }
        window.seek(2);
        window->T0Button->click();
        window->DistanzEdit->setText(QStringLiteral("1600"));
        window.clickTab(window->AblaufTabSheet);
        window.seek(5);
        for (const QPointF place : kBody)
            pressPlace(*window.form, place);
        QCoreApplication::processEvents();
        now += Autosave::kGap;
        autosave->poll();
        autosave->waitForDisk();
        QTextStream out(stdout);
        out.setRealNumberPrecision(17);
        for (const RecordedPoint& p : window.session().points())
            out << "xy " << double(p.x) << ';' << double(p.y) << '\n';
        out << "bereit\n";
        out.flush();
        QEventLoop().exec(); // until the kill
    }

    // The killed program: three presses on pictures 12 to 14, its clock moved on by a second,
    // then it tells its rows and waits.
    static void recordAndWaitForTheKill() {
        TavoWindow window;
        auto* autosave = window.form->findChild<Autosave*>(QStringLiteral("Autosave"));
        QVERIFY(autosave);
        steady_clock::time_point now{};
        autosave->setClock([&] { return now; });
        window.calibrate();
        window.clickTab(window->AblaufTabSheet);
        window.seek(12);
        for (const QPoint pixel : {QPoint(130, 280), QPoint(140, 270), QPoint(150, 262)})
            window.clickAt(pixel);
        QCoreApplication::processEvents();
        now += Autosave::kGap;
        autosave->poll();
        autosave->waitForDisk();
        QTextStream out(stdout);
        for (const QString& row : rowsOf(*window.form))
            out << row << '\n';
        out << "bereit\n";
        out.flush();
        QEventLoop().exec(); // until the kill
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
