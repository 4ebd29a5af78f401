// The measurement file through the real window: saved in the middle of a recording, opened in a
// new window, the recording goes on where it stood and undo reaches across the reopening; a
// damaged file is refused and changes nothing.

#include "support/TavoWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>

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
