// The measurement file through the real window: saved in the middle of a recording, opened in a
// new window, the recording goes on where it stood and undo reaches across the reopening; a
// damaged file is refused and changes nothing.

#include "data/MeasurementFile.h"
#include "data/RecoveryStore.h"
#include "support/TavoWindow.h"
#include "ui/TavoProject.h"
#include "ui/document/Autosave.h"
#include "ui/document/MeasurementDocument.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>

using namespace tavo;
using namespace tavo::testing;

namespace {

QByteArray exportOf(TavoWindow& window, const QString& path) {
    window.dialogs.expectFile(path);
    window->SpeichernSpeedButton->click();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked calibration, then three presses on pictures 12 to 14; the film ends on 15.
void recordThreePoints(TavoWindow& window) {
    window.calibrate();
    window.clickTab(window->AblaufTabSheet);
    window.seek(12);
    for (const QPoint pixel : {QPoint(130, 280), QPoint(140, 270), QPoint(150, 262)})
        window.clickAt(pixel);
}

// Drops `path` on the window as a file manager does; gives whether the window took it.
// The window's autosave on the test's own clock: settle() lets two seconds pass, lets autosave
// write and waits until the file is on the disk and its answer has come back.
struct AutosaveClock {
    Autosave& autosave;
    std::chrono::steady_clock::time_point now{};

    explicit AutosaveClock(TavoWindow& window) : autosave(window.form->document().autosave()) {
        autosave.setClock([this] { return now; });
    }
    void settle() {
        now += std::chrono::seconds(2);
        QCoreApplication::processEvents();
        autosave.poll();
        autosave.waitForDisk();
        QCoreApplication::processEvents();
    }
};

bool dropOn(TavoWindow& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.form.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.form.get(), &drop);
    return drop.isAccepted();
}

// Saves the three points of recordThreePoints at `path`; gives their rows.
QStringList savedThreePoints(const QString& path) {
    TavoWindow window;
    recordThreePoints(window);
    window.dialogs.expectFile(path);
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    return {window.row(1).join('|'), window.row(2).join('|'), window.row(3).join('|')};
}

} // namespace

class TestMeasurementFileWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void saveReopenAndGoOn() {
        const QString measurement = dir_.filePath(QStringLiteral("wurf.tavo"));
        QByteArray before;
        {
            TavoWindow window;
            recordThreePoints(window);
            QCOMPARE(window->VideoMediaPlayer->Position(), 15);
            before = exportOf(window, dir_.filePath(QStringLiteral("vorher.csv")));
            window.dialogs.expectFile(measurement);
            QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(window.dialogs.allConsumed());
        }
        QVERIFY(QFile::exists(measurement));

        TavoWindow window; // another start of the program
        window.dialogs.expectFile(measurement);
        window.control<QPushButton>("OeffnenMessungButton")->click();
        QVERIFY(window.dialogs.allConsumed());
        QCOMPARE(window->StepPageControl->ActivePage(), window->AblaufTabSheet);
        QCOMPARE(window->VideoMediaPlayer->Position(), 15); // the next press records picture 15
        QCOMPARE(window.session().points().size(), size_t(3));
        QVERIFY(window->XCheckBox->isChecked() && window->TCheckBox->isChecked());
        QCOMPARE(window->DistanzEdit->text(), QStringLiteral("250"));
        QCOMPARE(exportOf(window, dir_.filePath(QStringLiteral("nachher.csv"))), before);

        window.clickAt({160, 255});
        QCOMPARE(window.session().points().back().frame, 15);
        QCOMPARE(window->Table->RowCount(), 5);
        for (int undo = 0; undo < 2; ++undo)
            QTest::keyClick(window.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.session().points().size(), size_t(2));
        QCOMPARE(window->VideoMediaPlayer->Position(), 14); // the restored third point's picture
    }

    // Ctrl+C in the grid: the selected rows, else all, with the header, tab-separated, the same
    // numbers as the spreadsheet export.
    void copyTheTable() {
        TavoWindow window;
        recordThreePoints(window);
        const QList<QByteArray> exported =
            exportOf(window, dir_.filePath(QStringLiteral("kopie.csv"))).split('\n');
        const auto asExport = [](const QString& text) {
            return text.toLatin1().replace('\t', ';').split('\n');
        };
        window->DatenStringGrid->setFocus();
        window->DatenStringGrid->clearSelection();
        QTest::keyClick(window->DatenStringGrid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(asExport(QGuiApplication::clipboard()->text()), exported);

        QAbstractItemModel* model = window->DatenStringGrid->model();
        window->DatenStringGrid->selectionModel()->select(
            QItemSelection(model->index(2, 0), model->index(2, 2)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(window->DatenStringGrid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(asExport(QGuiApplication::clipboard()->text()),
                 (QList<QByteArray>{exported[0], exported[2], ""}));
        auto* menu = window->DatenStringGrid->findChild<QAction*>("TabelleKopierenAction");
        QVERIFY(menu && menu->text() == QStringLiteral("Tabelle kopieren"));
    }

    // "tavo FILM" and "tavo X.tavo" open that film or measurement instead of the demo film
    // (none lies in the current folder here); one that cannot be opened fails the start.
    void startOnAnArgument() {
        const QString measurement = dir_.filePath(QStringLiteral("start.tavo"));
        const QStringList rows = savedThreePoints(measurement);
        const QString film = smallFilmFolder(TavoWindow::DefaultFrames) + "/demo.mpeg";
        QTemporaryDir empty;
        CurrentFolder current(empty.path());
        struct Seen {
            QString film;
            QStringList rows;
            QString page;
        };
        const auto start = [](ScriptedDialogs& dialogs, const QString& argument, Seen& seen) {
            QObject context; // a start that fails never runs the check
            QTimer::singleShot(0, &context, [&] {
                if (!TavoForm)
                    return;
                const WindowControls ui(*TavoForm);
                seen.film = ui.VideoMediaPlayer->IsOpen() ? ui.VideoMediaPlayer->OpenPath() : "";
                for (int r = 1; r < ui.Table->RowCount() && !ui.Table->Cell(0, r).isEmpty(); ++r)
                    seen.rows << QStringList{ui.Table->Cell(0, r), ui.Table->Cell(1, r),
                                             ui.Table->Cell(2, r)}
                                     .join('|');
                seen.page = ui.StepPageControl->ActivePage()->objectName();
                TavoForm->close();
            });
            // The program ends when its window closes (test windows turn that off).
            QApplication::setQuitOnLastWindowClosed(true);
            const int status = runTavo(*qApp, dialogs, {argument});
            QApplication::setQuitOnLastWindowClosed(false);
            return status;
        };
        {
            ScriptedDialogs dialogs;
            Seen seen;
            QCOMPARE(start(dialogs, film, seen), 0);
            QCOMPARE(seen.film, film);
            QCOMPARE(seen.page, QStringLiteral("LoadTabSheet"));
        }
        {
            ScriptedDialogs dialogs; // closing asks nothing: the file holds the rows
            Seen seen;
            QCOMPARE(start(dialogs, measurement, seen), 0);
            QCOMPARE(seen.film, film);
            QCOMPARE(seen.rows, rows);
            QCOMPARE(seen.page, QStringLiteral("AblaufTabSheet"));
        }
        for (const QString& missing : {dir_.filePath("fehlt.mpeg"), dir_.filePath("fehlt.tavo")}) {
            ScriptedDialogs dialogs;
            dialogs.expectError();
            Seen seen;
            QCOMPARE(start(dialogs, missing, seen), 1);
            QCOMPARE(dialogs.last().title, QStringLiteral("Anwendungsfehler"));
        }
    }

    // A measurement or film dropped on the window opens; on the recording page only after the
    // leave question's "Ja".
    void dropOpens() {
        const QString measurement = dir_.filePath(QStringLiteral("fallen.tavo"));
        const QStringList rows = savedThreePoints(measurement);
        TavoWindow window;
        window.calibrate();
        window.clickTab(window->AblaufTabSheet);
        window.seek(3);
        window.clickAt({200, 200});
        window.dialogs.expectQuestion(DialogAnswer::No);
        QVERIFY(dropOn(window, measurement));
        QCOMPARE(window.session().points().size(), size_t(1));
        window.dialogs.expectQuestion(DialogAnswer::Yes);
        QVERIFY(dropOn(window, measurement));
        QVERIFY(window.dialogs.allConsumed());
        QCOMPARE((QStringList{window.row(1).join('|'), window.row(2).join('|'),
                              window.row(3).join('|')}),
                 rows);

        const QString film = smallFilmFolder(40) + "/demo.mpeg";
        window.dialogs.expectQuestion(DialogAnswer::Yes);
        QVERIFY(dropOn(window, film));
        QVERIFY(window.dialogs.allConsumed());
        QCOMPARE(window->VideoMediaPlayer->OpenPath(), film);
        QCOMPARE(window->VideoMediaPlayer->Length(), 40);
        QVERIFY(!window.state().RecordingActive);
        QCOMPARE(window->StepPageControl->ActivePage(), window->LoadTabSheet);
    }

    // Closing with unexported rows offers to save: a cancelled save keeps the window open.
    void closeOffersToSave() {
        const QString measurement = dir_.filePath(QStringLiteral("beimSchliessen.tavo"));
        TavoWindow window;
        recordThreePoints(window);
        window.dialogs.expectQuestion(DialogAnswer::Save);
        window.dialogs.expectFile(QString());
        QVERIFY(!window.form->close());
        QVERIFY(window.form->isVisible());
        window.dialogs.expectQuestion(DialogAnswer::Save);
        window.dialogs.expectFile(measurement);
        QVERIFY(window.form->close());
        QCOMPARE(readMeasurementFile(measurement).points.size(), size_t(3));
    }

    // Saved in its file, the recording is not lost by closing: no question. Recorded on after
    // saving, it is again.
    void closingAfterSavingAsksNothing() {
        TavoWindow window;
        recordThreePoints(window);
        window.dialogs.expectFile(dir_.filePath(QStringLiteral("gesichert.tavo")));
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        window.clickAt({160, 255});
        window.dialogs.expectQuestion(DialogAnswer::No);
        QVERIFY(!window.form->close());
        window.dialogs.expectFile(dir_.filePath(QStringLiteral("gesichert.tavo")));
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window.form->close());
        QVERIFY(window.dialogs.allConsumed());
    }

    // A body added after saving is kept in the recovery file as any unsaved change is; another
    // body chosen is no change.
    void bodiesChangedAfterSaving() {
        const QString measurement = dir_.filePath(QStringLiteral("koerper.tavo"));
        TavoWindow window;
        const QString recovery = window.form->document().recovery().ownFile();
        AutosaveClock clock(window);
        const auto settle = [&] { clock.settle(); };
        recordThreePoints(window);
        window.dialogs.expectFile(measurement);
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        settle();
        QVERIFY(!QFile::exists(recovery));

        auto* bodies = window.control<QComboBox>("KoerperComboBox");
        bodies->setFocus();
        QTest::keyClick(bodies, Qt::Key_Down); // "Neuer Körper"
        QCOMPARE(window.session().bodies().size(), size_t(2));
        settle();
        QVERIFY(QFile::exists(recovery));
        QCOMPARE(readMeasurementFile(recovery).bodies.size(), size_t(2));

        window.dialogs.expectFile(measurement);
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        window->DatenStringGrid->setFocus();
        QTest::keyClick(window.form.get(), Qt::Key_1);
        QCOMPARE(window.session().selectedBody(), 0);
        settle();
        QVERIFY(!QFile::exists(recovery));
        QVERIFY(window.dialogs.allConsumed());
    }

    // An autosave that cannot be written is told in one line along the video's lower edge, which
    // follows the window's size and goes once autosave works again.
    void failedAutosaveIsToldUnderTheVideo() {
        TavoWindow window;
        AutosaveClock clock(window);
        const auto settle = [&] { clock.settle(); };
        // A file where the recovery folder should be: no program can write there.
        const QString folder = window.form->document().recovery().folder();
        QVERIFY(QDir(folder).removeRecursively());
        const auto restore = qScopeGuard([folder] {
            QFile::remove(folder);
            QDir().mkpath(folder);
        });
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        recordThreePoints(window);
        settle();
        auto* line = window.control<QLabel>("SicherungLabel");
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains(QStringLiteral("Sicherungskopie")));
        const auto alongTheVideo = [&] {
            const QRect video = window->VideoPanel->geometry();
            QVERIFY(video.contains(line->geometry()));
            QVERIFY(line->geometry().bottom() >= video.bottom() - 8);
        };
        alongTheVideo();
        window.form->resize(window.form->width() + 120, window.form->height() + 60);
        QCoreApplication::processEvents();
        alongTheVideo();

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        window.clickAt({160, 255}); // a change, so that autosave writes again
        settle();
        QVERIFY(!line->isVisible());
    }

    void aDamagedFileChangesNothing() {
        const QString damaged = dir_.filePath(QStringLiteral("kaputt.tavo"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"tavo-messung\", \"schema\": 1, \"film\": ");
        file.close();
        TavoWindow window;
        window.calibrate();
        window.dialogs.expectFile(damaged);
        window.dialogs.expectError();
        QTest::keyClick(window.form.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(window.dialogs.allConsumed());
        QVERIFY(window.dialogs.shown().back().text.contains(QStringLiteral("beschädigt")));
        QVERIFY(window->XCheckBox->isChecked());
        QCOMPARE(window.state().T0Frame, 10);
    }
};

QTEST_MAIN(TestMeasurementFileWindow)
#include "test_measurement_file_window.moc"
