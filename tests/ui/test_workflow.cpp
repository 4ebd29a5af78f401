// The three pages through the real window: setting up, refusing, releasing a recording, and
// the question before closing with rows no export has written.

#include "core/NumberText.h"
#include "support/TavoWindow.h"

#include <QCloseEvent>

using namespace tavo;
using namespace tavo::testing;

namespace {

const QString kLeaveQuestion =
    QStringLiteral("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?");
const QString kCloseQuestion =
    QStringLiteral("Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?");
const QString kRefused = QStringLiteral("Initialisierung unvollständig!");

DialogAnswer answerNamed(const QString& name) {
    if (name == "Ja")
        return DialogAnswer::Yes;
    if (name == "Nein")
        return DialogAnswer::No;
    return DialogAnswer::Closed;
}

} // namespace

class WorkflowTest : public QObject {
    Q_OBJECT

    static constexpr int FilmFrames = 40;
    QTemporaryDir dir_; // where the exports go

    // Steps of a script, one character each:
    //   1 2 3  click the tab of the film, set-up or recording page
    //   r      press the body on the video (130, 280)      p  press the video at (150, 350)
    //   x      press "Set X-Achse"      d / D  type the distance / empty the distance field
    //   f      type 50 as frame rate    b      type "abc" as frame rate
    //   a m 0  type "abc", "1776 mm", "0" as distance
    //   k K n  type "1776", "1776,5" (the locale's separator), "-1776" as distance
    //   s / g  export for the spreadsheet / for GeoGebra (its file dialog is expected here)
    void play(TavoWindow& f, const QString& steps) {
        TabSheet* const pages[] = {f->LoadTabSheet, f->SetTabSheet, f->AblaufTabSheet};
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case '1':
            case '2':
            case '3':
                f.clickTab(pages[step.digitValue() - 1]);
                break;
            case 'r':
                f.clickAt({130, 280});
                break;
            case 'p':
                f.clickAt({150, 350});
                break;
            case 'x':
                f->XButton->click();
                break;
            case 'd':
                f->DistanzEdit->setText("250");
                break;
            case 'D':
                f->DistanzEdit->clear();
                break;
            case 'f':
                f->fpsEdit->setText("50");
                break;
            case 'b':
                f->fpsEdit->setText("abc");
                break;
            case 'a':
                f->DistanzEdit->setText("abc");
                break;
            case 'm':
                f->DistanzEdit->setText("1776 mm");
                break;
            case '0':
                f->DistanzEdit->setText("0");
                break;
            case 'k':
                f->DistanzEdit->setText("1776");
                break;
            case 'K':
                f->DistanzEdit->setText(QStringLiteral("1776") + LocaleDecimalSeparator() + '5');
                break;
            case 'n':
                f->DistanzEdit->setText("-1776");
                break;
            case 's':
                f.dialogs.expectFile(dir_.filePath("tabelle.csv"));
                f->SpeichernSpeedButton->click();
                break;
            case 'g':
                f.dialogs.expectFile(dir_.filePath("geogebra.csv"));
                f->SpeichernGeoSpeedButton->click();
                break;
            default:
                QFAIL("unknown step");
            }
        }
    }

    // Boxes, separated by "|": "?Ja", "?Nein", "?zu" (leave question and its answer, "zu":
    // closed without a choice), "!" (refusal message), or the text of an error display.
    void expectBoxes(TavoWindow& f, const QString& boxes) {
        for (const QString& box : boxes.split('|', Qt::SkipEmptyParts)) {
            if (box.startsWith('?'))
                f.dialogs.expectQuestion(answerNamed(box.mid(1)));
            else if (box == "!")
                f.dialogs.expectMessage();
            else
                f.dialogs.expectError();
        }
    }
    void checkBoxesShown(TavoWindow& f, const QString& boxes) {
        const QStringList expected = boxes.split('|', Qt::SkipEmptyParts);
        QVERIFY(f.dialogs.allConsumed());
        QCOMPARE(int(f.dialogs.shown().size()), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            const auto& shown = f.dialogs.shown()[i];
            if (expected[i].startsWith('?')) {
                QCOMPARE(shown.title, QString("Warnung"));
                QCOMPARE(shown.text, kLeaveQuestion);
            } else if (expected[i] == "!") {
                QCOMPARE(shown.title, applicationTitle());
                QCOMPARE(shown.text, kRefused);
            } else {
                QCOMPARE(shown.title, applicationTitle());
                QCOMPARE(shown.text, expected[i]);
            }
        }
    }

private slots:
    void pageChanges_data() {
        QTest::addColumn<QString>("calibration"); // "none", "complete", "no distance", "one end"
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("page"); // 1 to 3, the page shown at the end
        QTest::addColumn<bool>("recordingActive");
        QTest::addColumn<int>("clickMode");
        QTest::addColumn<int>("rows"); // the table's RowCount
        QTest::addColumn<int>("fps");
        const int none = cmNone, rec = cmRecord;

        // clang-format off
        QTest::newRow("enter calibrated")
            << "complete" << "3" << "" << 3 << true << rec << 1 << 25;
        QTest::newRow("enter calibrated, record")
            << "complete" << "3rr" << "" << 3 << true << rec << 3 << 25;
        // A refused entry sets nothing up: the table keeps its start rows.
        QTest::newRow("enter uncalibrated from set-up page")
            << "none" << "23" << "!" << 2 << false << none << 5 << 0;
        QTest::newRow("enter uncalibrated from film page")
            << "none" << "3" << "!" << 2 << false << none << 5 << 0;
        QTest::newRow("enter without distance")
            << "no distance" << "3" << "!" << 2 << false << none << 5 << 0;
        // Leaving the recording page ends the recording clicks.
        QTest::newRow("leave, Ja: released, rows kept")
            << "complete" << "3r1" << "?Ja" << 1 << false << none << 2 << 25;
        QTest::newRow("leave, box closed: released")
            << "complete" << "3r2" << "?zu" << 2 << false << none << 2 << 25;
        QTest::newRow("leave, Nein: back, scale computed again")
            << "complete" << "3rf1" << "?Nein" << 3 << true << rec << 2 << 50;
        QTest::newRow("leave, Nein with calibration gone: refused, rows kept")
            << "complete" << "3rD1" << "?Nein|!" << 2 << true << none << 2 << 25;
        QTest::newRow("refused after Nein, completed, entered: presses record again")
            << "complete" << "3rD1d3r" << "?Nein|!" << 3 << true << rec << 3 << 25;
        QTest::newRow("released, entered again: fresh table")
            << "complete" << "3rr13" << "?Ja" << 3 << true << rec << 1 << 25;
        QTest::newRow("released: a press no longer records")
            << "complete" << "3r2r" << "?Ja" << 2 << false << none << 2 << 25;
        QTest::newRow("refused, then film page: nothing asked")
            << "none" << "31" << "!" << 1 << false << none << 5 << 0;
        QTest::newRow("refused: a press on the video does nothing")
            << "no distance" << "3r" << "!" << 2 << false << none << 5 << 0;
        QTest::newRow("refused, completed, entered: recording starts at once")
            << "complete" << "31D3rd3r" << "?Ja|!" << 3 << true << rec << 2 << 25;
        QTest::newRow("refused, Set button used, completed: recording starts at once")
            << "no distance" << "3xpd3r" << "!" << 3 << true << rec << 2 << 25;
        // A scale that cannot measure sends the pupil back to its text, with nothing set up:
        // no press records and no leave question follows.
        QTest::newRow("rate not an integer: back to the film page")
            << "complete" << "b3r2" << "'abc' ist kein gültiger Integerwert." << 2 << false << none << 1 << 0;
        QTest::newRow("distance not a number: back to the set-up page")
            << "complete" << "a3r1" << "'abc' ist kein gültiger Gleitkommawert." << 1 << false << none << 1 << 25;
        QTest::newRow("distance with its unit")
            << "complete" << "m3r" << "'1776 mm' ist kein gültiger Gleitkommawert." << 2 << false << none << 1 << 25;
        QTest::newRow("distance 0")
            << "complete" << "03r" << "Die Länge des Maßstabs (Distanz) darf nicht 0 sein." << 2 << false << none << 1 << 0;
        QTest::newRow("both scale ends on one pixel")
            << "one end" << "3r" << "Gleitkommadivision durch Null." << 2 << false << none << 1 << 25;
        QTest::newRow("mended after the refusal: recording starts")
            << "complete" << "a3k3r" << "'abc' ist kein gültiger Gleitkommawert." << 3 << true << rec << 2 << 25;
        QTest::newRow("distance 1776") << "complete" << "k3r" << "" << 3 << true << rec << 2 << 25;
        QTest::newRow("decimal distance") << "complete" << "K3r" << "" << 3 << true << rec << 2 << 25;
        QTest::newRow("negative distance") << "complete" << "n3r" << "" << 3 << true << rec << 2 << 25;
        QTest::newRow("film and set-up pages without recording")
            << "complete" << "212" << "" << 2 << false << none << 5 << 0;
        // clang-format on
    }
    void pageChanges() {
        QFETCH(QString, calibration);
        QFETCH(QString, steps);
        QFETCH(QString, boxes);
        QFETCH(int, page);
        QFETCH(bool, recordingActive);
        QFETCH(int, clickMode);
        QFETCH(int, rows);
        QFETCH(int, fps);
        TavoWindow f(FilmFrames);
        if (calibration != "none")
            f.calibrate({}, calibration != "no distance");
        if (calibration == "one end") {
            // The second end pressed on the first one's pixel, under its hidden marker.
            f->MaxButton->click();
            f->ButtonHide->click();
            f.clickAt(Calibration().minEnd);
        }
        f.seek(20);
        expectBoxes(f, boxes);

        play(f, steps);

        checkBoxesShown(f, boxes);
        TabSheet* const pages[] = {f->LoadTabSheet, f->SetTabSheet, f->AblaufTabSheet};
        QCOMPARE(f->StepPageControl->ActivePage(), pages[page - 1]);
        QVERIFY(pages[page - 1]->isVisible());
        QCOMPARE(f.state().RecordingActive, recordingActive);
        QCOMPARE(int(f.state().ClickMode), clickMode);
        QCOMPARE(f->Table->RowCount(), rows);
        // A table that was never set up still has its five empty start rows.
        if (rows < 5)
            QCOMPARE(f->Table->Cell(0, 0), QString("t/s"));
        QCOMPARE(f.state().Fps, fps);
    }

    // Closing the window asks before recorded rows that no export has written are lost.
    void closeWithRecording_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answer"); // empty: no question expected
        QTest::addColumn<bool>("closes");
        const QString noQuestion;
        QTest::newRow("nothing recorded") << "3" << noQuestion << true;
        QTest::newRow("unexported rows, Nein") << "3r" << QString("Nein") << false;
        QTest::newRow("unexported rows, Ja") << "3r" << QString("Ja") << true;
        QTest::newRow("unexported rows, box closed") << "3r" << QString("zu") << true;
        QTest::newRow("exported for the spreadsheet") << "3rs" << noQuestion << true;
        QTest::newRow("exported for GeoGebra") << "3rg" << noQuestion << true;
        QTest::newRow("recorded after the export") << "3rgr" << QString("Nein") << false;
        QTest::newRow("recording released") << "3r1" << noQuestion << true;
        QTest::newRow("fresh table after release") << "3r13" << noQuestion << true;
    }
    void closeWithRecording() {
        QFETCH(QString, steps);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        TavoWindow f(FilmFrames);
        f.calibrate();
        if (steps.contains('1'))
            f.dialogs.expectQuestion(DialogAnswer::Yes);
        play(f, steps);
        f.dialogs.clear();
        const int rows = f->Table->RowCount();
        if (!answer.isEmpty())
            f.dialogs.expectQuestion(answerNamed(answer));

        QCOMPARE(f.form->close(), closes);

        QVERIFY(f.dialogs.allConsumed());
        QCOMPARE(int(f.dialogs.shown().size()), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(f.dialogs.last().title, QString("Warnung"));
            QCOMPARE(f.dialogs.last().text, kCloseQuestion);
        }
        QCOMPARE(f.form->isVisible(), !closes);
        QCOMPARE(f->Table->RowCount(), rows);
    }
};

QTEST_MAIN(WorkflowTest)
#include "test_workflow.moc"
