// The program's start and end: a failed start without a playable demo film in the current
// folder, a normal start, and a window built without any film.

#include "core/Errors.h"
#include "support/RaisedMessage.h"
#include "support/TavoWindow.h"
#include "ui/TavoProject.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

using tavo::testing::CurrentFolder;
using tavo::testing::ScriptedDialogs;
using tavo::testing::TavoWindow;

namespace {

// The message the player gives for the film at `path`.
QString openFailure(const QString& path) {
    tavo::TMediaPlayer player;
    player.FileName = path;
    return tavo::testing::raisedMessage<tavo::EMCIDeviceError>([&] { player.Open(); });
}

// Set in a copy of this test program that lies in a folder beside a playable demo film.
const char* const kCopyBesideFilm = "TAVO_TEST_COPY_BESIDE_FILM";

bool anyWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return true;
    return false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    // Starts the program in `folder` and expects the failed start with the player's `message`.
    static void checkFailedStart(const QString& folder, const QString& message) {
        QVERIFY(!message.isEmpty());
        int status = -1;
        ScriptedDialogs dialogs;
        dialogs.expectError();
        {
            CurrentFolder current(folder);
            status = tavo::runTavo(*qApp, dialogs);
        }
        QCOMPARE(status, 1);
        QVERIFY(dialogs.allConsumed());
        QCOMPARE(dialogs.last().title, QStringLiteral("Anwendungsfehler"));
        const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Exception EMCIDeviceError in Modul %1 bei 00000000.\r\n%2%3\r\n")
                     .arg(module, message, message.endsWith('.') ? "" : "."));
        QCOMPARE(TavoForm, nullptr);
        QVERIFY(!anyWindowShown());
    }

private slots:
    void failedStart_data() {
        QTest::addColumn<QByteArray>("content"); // of ./demo.mpeg; "-" for no file
        QTest::newRow("no demo film") << QByteArray("-");
        QTest::newRow("empty demo film") << QByteArray();
        QTest::newRow("damaged demo film") << QByteArray("kein Film, nur Text\n").repeated(200);
    }

    // Without a playable film in the current folder the start fails: the box tells the error's
    // kind, the program file and the player's message, no window is shown, the status is 1.
    void failedStart() {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString film = folder.filePath(QStringLiteral("demo.mpeg"));
        if (content != "-") {
            QFile file(film);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        checkFailedStart(folder.path(), openFailure(film));
    }

    // A demo film beside the program does not help: the film is looked for in the current
    // folder only. The program is copied into a folder beside a film and runs this check there.
    void filmBesideTheProgramIsNotOpened() {
        if (qEnvironmentVariableIsSet(kCopyBesideFilm)) {
            QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + "/demo.mpeg"));
            QTemporaryDir empty;
            checkFailedStart(empty.path(), openFailure(empty.filePath("demo.mpeg")));
            return;
        }
        QTemporaryDir besideFilm;
        QVERIFY(besideFilm.isValid());
        const QString copy = besideFilm.filePath(QStringLiteral("test_startup"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QVERIFY(
            QFile::copy(tavo::testing::smallFilmFolder(TavoWindow::DefaultFrames) + "/demo.mpeg",
                        besideFilm.filePath(QStringLiteral("demo.mpeg"))));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCopyBesideFilm), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(copy, {QStringLiteral("filmBesideTheProgramIsNotOpened")});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }

    // With the demo film the window is shown at its place with the first page, the message
    // loop runs until the window is closed, and the status is 0.
    void normalStartAndEnd() {
        ScriptedDialogs dialogs;
        CurrentFolder current(tavo::testing::smallFilmFolder(TavoWindow::DefaultFrames));
        bool shown = false;
        QString title;
        QString activePage;
        bool filmOpen = false;
        bool helpVisible = true;
        QString onTop;
        QTimer::singleShot(0, [&] {
            QVERIFY(TavoForm);
            shown = TavoForm->isVisible();
            title = TavoForm->windowTitle();
            const tavo::testing::WindowControls ui(*TavoForm);
            activePage = ui.StepPageControl->ActivePage()->objectName();
            filmOpen = ui.VideoMediaPlayer->IsOpen();
            helpVisible = TavoForm->helpVisible();
            for (QObject* child : TavoForm->children())
                if (child->isWidgetType() && child->objectName() != QLatin1String("ShowTimer"))
                    onTop = child->objectName();
            TavoForm->close();
        });
        const int status = tavo::runTavo(*qApp, dialogs);
        QCOMPARE(status, 0);
        QVERIFY(shown);
        QCOMPARE(title, QStringLiteral("Tavo - Video-Analyse v1"));
        QCOMPARE(activePage, QStringLiteral("LoadTabSheet"));
        QVERIFY(filmOpen);
        QVERIFY(!helpVisible);
        QCOMPARE(onTop, QStringLiteral("VideoPanel")); // no marker and no help text is seen
        QCOMPARE(TavoForm, nullptr);
        QCOMPARE(QCoreApplication::applicationName(), tavo::applicationTitle());
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(dialogs.shown().empty());
    }

    // Qt's own texts are German: the open dialog and the context menus of the help text and the
    // edit fields, in whatever regional settings the program starts.
    void qtTextsInGerman() {
        tavo::QtDialogs real;
        CurrentFolder current(tavo::testing::smallFilmFolder(TavoWindow::DefaultFrames));
        QStringList dialogTexts, menuTexts;
        QTimer::singleShot(0, [&] {
            const tavo::testing::WindowControls ui(*TavoForm);
            for (QWidget* field :
                 {static_cast<QWidget*>(ui.HilfeMemo), static_cast<QWidget*>(ui.fpsEdit)}) {
                std::unique_ptr<QMenu> menu(field == ui.HilfeMemo
                                                ? ui.HilfeMemo->createStandardContextMenu()
                                                : ui.fpsEdit->createStandardContextMenu());
                for (QAction* action : menu->actions())
                    menuTexts << action->text().section(QLatin1Char('\t'), 0, 0);
            }
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    dialogTexts << label->text();
                for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                    dialogTexts << button->text();
                dialog->close();
            });
            ui.LadenSpeedButton->click();
            TavoForm->close();
        });
        QCOMPARE(tavo::runTavo(*qApp, real), 0);
        for (const char* text : {"Suchen in:", "Datei&name:", "Abbrechen", "&Öffnen"})
            QVERIFY2(dialogTexts.contains(QString::fromUtf8(text)), text);
        for (const char* text : {"&Rückgängig", "&Kopieren", "Einf&ügen"})
            QVERIFY2(menuTexts.contains(QString::fromUtf8(text)), text);
    }

    // A window can be built where there is no film at all: it opens none, and the film commands
    // say so until a film is loaded, which then resets the measurement for it.
    void windowWithoutAFilm() {
        QTemporaryDir empty;
        CurrentFolder current(empty.path());
        TavoWindow f{TavoWindow::NoFilm{}};
        QVERIFY(!f->VideoMediaPlayer->IsOpen());
        QCOMPARE(f.state().T0Frame, 0); // the start's reset has not run
        f.dialogs.expectError();
        f->Plus1SpeedButton->click();
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Kein MCI-Gerät geöffnet."));

        f.dialogs.expectFile(tavo::testing::smallFilmFolder(TavoWindow::DefaultFrames) +
                             "/demo.mpeg");
        f->LadenSpeedButton->click();
        QVERIFY(f.dialogs.allConsumed());
        QVERIFY(f->VideoMediaPlayer->IsOpen());
        QCOMPARE(f.state().T0Frame, -1);
        QCOMPARE(f.state().FilmExt, QStringLiteral("mpeg"));
        QCOMPARE(f->PosTrackBar->Max(), TavoWindow::DefaultFrames - 1);
        f->Plus1SpeedButton->click();
        QCOMPARE(f.shownFrame(), 1);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
