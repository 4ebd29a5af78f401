#include "FormFixture.h"
#include "core/Errors.h"
#include "ui/MediaPlayer.h"
#include "ui/PageControl.h"
#include "ui/TavoProject.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using tavo::testing::CurrentFolder;
using tavo::testing::ScriptedDialogs;

namespace {

// The message the player gives for the film at `path`.
QString openFailure(const QString& path) {
    tavo::TMediaPlayer player;
    player.FileName = path;
    try {
        player.Open();
    } catch (const tavo::EMCIDeviceError& error) {
        return error.message();
    }
    return QStringLiteral("<opened>");
}

bool anyWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return true;
    return false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void failedStart_data() {
        QTest::addColumn<QByteArray>("content"); // of ./demo.mpeg; "-" for no file
        QTest::addColumn<bool>("besideProgram"); // a playable demo.mpeg lies beside the program
        QTest::newRow("no demo film") << QByteArray("-") << false;
        QTest::newRow("no demo film here, one beside the program") << QByteArray("-") << true;
        QTest::newRow("empty demo film") << QByteArray() << false;
        QTest::newRow("damaged demo film")
            << QByteArray("kein Film, nur Text\n").repeated(200) << false;
    }

    // Without a playable film in the current folder the start fails: the box tells the error's
    // kind, the program file and the player's message, no window is shown, the status is 1.
    void failedStart() {
        QFETCH(QByteArray, content);
        QFETCH(bool, besideProgram);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString film = folder.filePath(QStringLiteral("demo.mpeg"));
        if (content != "-") {
            QFile file(film);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString beside = QCoreApplication::applicationDirPath() + "/demo.mpeg";
        if (besideProgram) {
            QVERIFY(!QFile::exists(beside));
            QVERIFY(QFile::copy(tavo::testing::demoFilmFolder() + "/demo.mpeg", beside));
        }
        const QString message = openFailure(film);
        QVERIFY(message != QLatin1String("<opened>"));
        QVERIFY(!message.isEmpty());

        int status = -1;
        ScriptedDialogs dialogs;
        dialogs.expectError();
        {
            CurrentFolder current(folder.path());
            status = tavo::runTavo(*qApp);
        }
        if (besideProgram)
            QFile::remove(beside);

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

    // With the demo film the window is shown at its place with the first page, the message
    // loop runs until the window is closed, and the status is 0.
    void normalStartAndEnd() {
        ScriptedDialogs dialogs;
        CurrentFolder current(tavo::testing::demoFilmFolder());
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
            activePage = TavoForm->StepPageControl->ActivePage()->objectName();
            filmOpen = TavoForm->VideoMediaPlayer->IsOpen();
            helpVisible = TavoForm->State.HelpVisible;
            for (QObject* child : TavoForm->children())
                if (child->isWidgetType() && child->objectName() != QLatin1String("ShowTimer"))
                    onTop = child->objectName();
            // Recorded rows that were never exported do not stop the end.
            TavoForm->HasUnexportedRows = true;
            TavoForm->close();
        });
        const int status = tavo::runTavo(*qApp);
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
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
