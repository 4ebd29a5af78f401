#include "FormOnFilm.h"

#include "core/Errors.h"
#include "data/NumberText.h"
#include "ui/MarkerPanel.h"
#include "ui/TrackBar.h"

#include <QPlainTextEdit>

using namespace tavo;
using namespace tavo::testing;

namespace {

// The widget a press at `pos` of the window reaches.
QWidget* topAt(TTavoForm& form, QPoint pos) {
    return form.childAt(pos);
}

bool isInside(QWidget* w, QWidget* ancestor) {
    return w && (w == ancestor || ancestor->isAncestorOf(w));
}

// Texts in the tables below write "#" for the locale's decimal separator.
QString withSeparator(QString text) {
    return text.replace('#', LocaleDecimalSeparator());
}

} // namespace

class CalibrationFormTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { FormOnFilm::makeFilm(dir_); }

    void separatorFollowsLocale() {
        const QByteArray locale = qgetenv("LC_ALL");
        if (locale.startsWith("de_"))
            QCOMPARE(LocaleDecimalSeparator(), QChar(','));
        else if (locale.startsWith("en_"))
            QCOMPARE(LocaleDecimalSeparator(), QChar('.'));
        else
            QSKIP("no locale chosen for this run");
    }

    void formCreateResetsCalibrationAndKeepsTheRest() {
        FormOnFilm f;
        QCOMPARE(f->State.FilmExt, QString("mpeg"));
        f.calibrate();
        f->State.Fps = 25;
        f->State.MmPerPixel = 0.5f;
        f->State.RecordingActive = true;
        f->State.HelpVisible = true;
        f->Table->ResetMeasurementTable();
        f->Table->SetCell(0, f->Table->AppendMeasurementRow(), "kept");
        f->VideoMediaPlayer->Frames = 7;
        f->XButton->click();
        f->PosTrackBar->SetPosition(20); // moves the film there
        QCOMPARE(f.shownFrame(), 20);

        f->guarded([&] { f->FormCreate(); });

        QCOMPARE(f->PosTrackBar->Max(), f->VideoMediaPlayer->Length());
        QCOMPARE(f->PosTrackBar->Frequency(), f->VideoMediaPlayer->Length() / 10);
        QCOMPARE(f->PosTrackBar->Position(), 0);
        QCOMPARE(f->VideoMediaPlayer->Position(), 0);
        QCOMPARE(f.shownFrame(), 0);
        QCOMPARE(f->VideoMediaPlayer->Frames, 1);
        for (QCheckBox* tick :
             {f->XCheckBox, f->YCheckBox, f->MinCheckBox, f->MaxCheckBox, f->TCheckBox})
            QVERIFY2(!tick->isChecked(), qPrintable(tick->objectName()));
        QCOMPARE(f->State.ClickMode, uint8_t(cmNone));
        QCOMPARE(f->State.T0Frame, -1);
        QVERIFY(!f->State.RecordingActive);
        QVERIFY(!f->State.HelpVisible);
        QVERIFY(!f->InitComplete());
        // The video covers every marker again, though they keep their places.
        QCOMPARE(topAt(*f, {50, 300}), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(topAt(*f, {101, 101}), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(f->XPanel->y(), 300);
        QCOMPARE(f->YPanel->x(), 120);
        QCOMPARE(f->MinPanel->pos(), QPoint(100, 100));
        QCOMPARE(f->MaxPanel->pos(), QPoint(400, 500));
        // Not reset: axes, scale, texts and the table.
        QCOMPARE(f->State.XAxisY, 300);
        QCOMPARE(f->State.YAxisX, 120);
        QCOMPARE(f->State.Fps, 25);
        QCOMPARE(f->State.MmPerPixel, 0.5f);
        QCOMPARE(f->DistanzEdit->text(), QString("250"));
        QCOMPARE(f->fpsEdit->text(), QString("25"));
        QCOMPARE(f->Table->Cell(0, 1), QString("kept"));
        QVERIFY(f.dialogs.shown().empty());
    }

    // Which Set buttons are pressed before one press on the video, and what that press places.
    void calibrationPress_data() {
        QTest::addColumn<QString>("armed");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QString>("placed"); // marker placed, empty: none
        QTest::addColumn<QPoint>("markerPos");
        QTest::addColumn<Qt::MouseButton>("button");
        const Qt::MouseButton left = Qt::LeftButton;
        QTest::newRow("X axis takes only y")
            << "X" << QPoint(650, 310) << "X" << QPoint(0, 310) << left;
        QTest::newRow("Y axis takes only x")
            << "Y" << QPoint(130, 450) << "Y" << QPoint(130, 0) << left;
        QTest::newRow("first end")
            << "Min" << QPoint(250, 120) << "Min" << QPoint(250, 120) << left;
        QTest::newRow("second end")
            << "Max" << QPoint(420, 480) << "Max" << QPoint(420, 480) << left;
        QTest::newRow("last armed wins")
            << "X Min" << QPoint(250, 120) << "Min" << QPoint(250, 120) << left;
        QTest::newRow("right button")
            << "Max Y" << QPoint(130, 450) << "Y" << QPoint(130, 0) << Qt::RightButton;
        QTest::newRow("nothing armed") << "" << QPoint(250, 120) << "" << QPoint() << left;
    }
    void calibrationPress() {
        QFETCH(QString, armed);
        QFETCH(QPoint, press);
        QFETCH(QString, placed);
        QFETCH(QPoint, markerPos);
        QFETCH(Qt::MouseButton, button);
        FormOnFilm f;
        struct Step {
            QPushButton* button;
            MarkerPanel* marker;
            QCheckBox* tick;
        };
        const QMap<QString, Step> steps = {
            {"X", {f->XButton, f->XPanel, f->XCheckBox}},
            {"Y", {f->YButton, f->YPanel, f->YCheckBox}},
            {"Min", {f->MinButton, f->MinPanel, f->MinCheckBox}},
            {"Max", {f->MaxButton, f->MaxPanel, f->MaxCheckBox}},
        };
        QMap<QString, QPoint> before;
        for (auto it = steps.begin(); it != steps.end(); ++it)
            before[it.key()] = it->marker->pos();
        f.seek(12);
        for (const QString& name : armed.split(' ', Qt::SkipEmptyParts))
            steps[name].button->click();

        f.clickAt(press, button);

        QCOMPARE(f->State.ClickMode, uint8_t(cmNone));
        for (auto it = steps.begin(); it != steps.end(); ++it) {
            const bool isPlaced = it.key() == placed;
            QCOMPARE(it->marker->pos(), isPlaced ? markerPos : before[it.key()]);
            QCOMPARE(it->tick->isChecked(), isPlaced);
            // A placed marker stands in front of the video.
            QCOMPARE(isInside(topAt(*f, it->marker->pos()), it->marker), isPlaced);
        }
        QCOMPARE(f->State.XAxisY, placed == "X" ? markerPos.y() : 0);
        QCOMPARE(f->State.YAxisX, placed == "Y" ? markerPos.x() : 0);
        QVERIFY(!f->TCheckBox->isChecked());
        QCOMPARE(f.shownFrame(), 12);
        QCOMPARE(f->Table->RowCount(), 5); // the table is untouched
    }

    void t0TakesTheShownFrameAndKeepsTheArmedClick() {
        FormOnFilm f;
        f->MinButton->click();
        f.seek(17);
        f->T0Button->click();
        QCOMPARE(f->State.T0Frame, 17);
        QVERIFY(f->TCheckBox->isChecked());
        QCOMPARE(f->State.ClickMode, uint8_t(cmMin));
        f.seek(3);
        QCOMPARE(f->State.T0Frame, 17);
    }

    void initComplete_data() {
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("complete");
        // clang-format off
        QTest::newRow("all done")                   << ""    << "250" << true;
        QTest::newRow("blanks count as a distance") << ""    << "   " << true;
        QTest::newRow("no distance")                << ""    << ""    << false;
        QTest::newRow("no X axis")                  << "X"   << "250" << false;
        QTest::newRow("no Y axis")                  << "Y"   << "250" << false;
        QTest::newRow("no first end")               << "Min" << "250" << false;
        QTest::newRow("no second end")              << "Max" << "250" << false;
        QTest::newRow("no t=0")                     << "T"   << "250" << false;
        // clang-format on
    }
    void initComplete() {
        QFETCH(QString, unticked);
        QFETCH(QString, distance);
        QFETCH(bool, complete);
        FormOnFilm f;
        f.calibrate({}, false);
        f->DistanzEdit->setText(distance);
        const QMap<QString, QCheckBox*> ticks = {{"X", f->XCheckBox},
                                                 {"Y", f->YCheckBox},
                                                 {"Min", f->MinCheckBox},
                                                 {"Max", f->MaxCheckBox},
                                                 {"T", f->TCheckBox}};
        if (!unticked.isEmpty())
            ticks[unticked]->setChecked(false);
        f->fpsEdit->setText("kein Wert"); // not looked at
        QCOMPARE(f->InitComplete(), complete);
    }

    void computeScale_data() {
        QTest::addColumn<QString>("fpsText");
        QTest::addColumn<QString>("distanceText"); // "#" stands for the locale's separator
        QTest::addColumn<QPoint>("minEnd");
        QTest::addColumn<QPoint>("maxEnd");
        QTest::addColumn<QString>("error"); // as the error display shows it
        QTest::addColumn<int>("fps");
        QTest::addColumn<float>("mmPerPixel");
        const QPoint a(100, 100), b(400, 500);
        // Before each row Fps is 30 and MmPerPixel 2.
        const QString ok;
        // clang-format off
        QTest::newRow("worked example")   << "25" << "250" << a << b << ok << 25 << 0.5f;
        QTest::newRow("decimal distance") << "25" << "2#5" << QPoint(0, 0) << QPoint(0, 5) << ok
                                          << 25 << 0.5f;
        QTest::newRow("rate 0 accepted")  << "0"  << "250" << a << b << ok << 0 << 0.5f;
        QTest::newRow("distance 0")       << "25" << "0"   << a << b << ok << 25 << 0.0f;
        QTest::newRow("rate not an integer") << "25#0" << "250" << a << b
            << "'25#0' ist kein gültiger Integerwert." << 30 << 2.0f;
        QTest::newRow("distance not a number") << "25" << "abc" << a << b
            << "'abc' ist kein gültiger Gleitkommawert." << 25 << 2.0f;
        QTest::newRow("distance of blanks") << "25" << "  " << a << b
            << "'  ' ist kein gültiger Gleitkommawert." << 25 << 2.0f;
        QTest::newRow("distance beyond float") << "25" << "1E39" << a << b
            << "Gleitkommaüberlauf." << 25 << 2.0f;
        QTest::newRow("ends on one pixel") << "25" << "250" << a << a
            << "Gleitkommadivision durch Null." << 25 << 2.0f;
        QTest::newRow("ends on one pixel, distance 0") << "25" << "0" << a << a
            << "Ungültige Gleitkommaoperation." << 25 << 2.0f;
        // clang-format on
    }
    void computeScale() {
        QFETCH(QString, fpsText);
        QFETCH(QString, distanceText);
        QFETCH(QPoint, minEnd);
        QFETCH(QPoint, maxEnd);
        QFETCH(QString, error);
        QFETCH(int, fps);
        QFETCH(float, mmPerPixel);
        FormOnFilm f;
        f->State.Fps = 30;
        f->State.MmPerPixel = 2.0f;
        f->fpsEdit->setText(withSeparator(fpsText));
        f->DistanzEdit->setText(withSeparator(distanceText));
        f->MinPanel->move(minEnd);
        f->MaxPanel->move(maxEnd);
        if (!error.isEmpty())
            f.dialogs.expectError();

        f->guarded([&] { f->ComputeScale(); });

        QVERIFY(f.dialogs.allConsumed());
        if (!error.isEmpty()) {
            QCOMPARE(f.dialogs.last().text, withSeparator(error));
            QCOMPARE(f.dialogs.last().title, applicationTitle());
        }
        QCOMPARE(f->State.Fps, fps);
        QVERIFY2(f->State.MmPerPixel == mmPerPixel,
                 qPrintable(QString::number(f->State.MmPerPixel)));
    }

    // The worked example, recorded through the real window: calibrated by clicks, the
    // recording page entered by its tab, the body pressed on the video.
    void recordingPress_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QStringList>("texts"); // "#" stands for the locale's separator
        QTest::newRow("one second after t0") << 35 << QStringList{"1#00", "5#00", "10#00"};
        QTest::newRow("before t0") << 5 << QStringList{"-0#20", "5#00", "10#00"};
        QTest::newRow("on t0") << 10 << QStringList{"0#00", "5#00", "10#00"};
    }
    void recordingPress() {
        QFETCH(int, frame);
        QFETCH(QStringList, texts);
        FormOnFilm f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        QCOMPARE(f->StepPageControl->ActivePage(), f->AblaufTabSheet);
        QCOMPARE(f->State.MmPerPixel, 0.5f);
        f.seek(frame);

        f.clickAt({130, 280});

        QCOMPARE(f->Table->RowCount(), 2);
        for (QString& t : texts)
            t = withSeparator(t);
        QCOMPARE(f.row(1), texts);
        QCOMPARE(f->VideoMediaPlayer->Position(), frame + 1);
        QCOMPARE(f.shownFrame(), frame + 1);
        QCOMPARE(f->State.ClickMode, uint8_t(cmRecord));
        QVERIFY(f->HasUnexportedRows);
        QVERIFY(f.dialogs.shown().empty());
    }

    void everyPressRecords_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("rows");
        QTest::newRow("left button") << "left" << 1;
        QTest::newRow("right button") << "right" << 1;
        QTest::newRow("middle button") << "middle" << 1;
        QTest::newRow("double click") << "double" << 2;
    }
    void everyPressRecords() {
        QFETCH(QString, gesture);
        QFETCH(int, rows);
        FormOnFilm f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        const QPoint body(130, 280);
        if (gesture == "double")
            f.doubleClickAt(body);
        else
            f.clickAt(body, gesture == "right"    ? Qt::RightButton
                            : gesture == "middle" ? Qt::MiddleButton
                                                  : Qt::LeftButton);
        QCOMPARE(f->Table->RowCount(), 1 + rows);
        for (int r = 1; r <= rows; ++r)
            QCOMPARE(f->Table->Cell(0, r), withSeparator(r == 1 ? "0#40" : "0#44"));
        QCOMPARE(f.shownFrame(), 20 + rows);
    }

    void pressWhileHelpShownOnlyHidesIt() {
        FormOnFilm f;
        f->XButton->click();
        f->HilfeSpeedButton->click();
        QVERIFY(f->State.HelpVisible);
        const QPoint onHelp = f->HilfeMemo->geometry().center();
        QVERIFY(isInside(topAt(*f, onHelp), f->HilfeMemo));
        f.seek(4);

        f.clickAt({130, 280}); // beside the help text

        QVERIFY(!f->State.HelpVisible);
        QCOMPARE(topAt(*f, onHelp), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(f->State.ClickMode, uint8_t(cmXAxis));
        QVERIFY(!f->XCheckBox->isChecked());
        QCOMPARE(f.shownFrame(), 4);

        f.clickAt({130, 280}); // the armed click is still there
        QCOMPARE(f->State.XAxisY, 280);
        QVERIFY(f->XCheckBox->isChecked());
    }

    // A press on a marker or on the help text is not a press on the video.
    void pressOnOverlayDoesNotReachTheVideo() {
        FormOnFilm f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        const QPoint onXAxis(300, 300), onFirstEnd(101, 101);
        f.clickAt(onXAxis);
        f.clickAt(onFirstEnd);
        QCOMPARE(f->Table->RowCount(), 1);
        QCOMPARE(f.shownFrame(), 20);

        f->YButton->click();
        f.clickAt(onXAxis);
        QCOMPARE(f->State.ClickMode, uint8_t(cmYAxis));
        QCOMPARE(f->YPanel->x(), 120);

        f->HilfeSpeedButton->click();
        f.clickAt(f->HilfeMemo->geometry().center());
        QVERIFY(f->State.HelpVisible);
        QCOMPARE(f->State.ClickMode, uint8_t(cmYAxis));
    }

    // A press that cannot be recorded leaves the table and the film as they were.
    void failedRecordingAddsNothing_data() {
        QTest::addColumn<int>("fps");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("filmOpen");
        QTest::addColumn<QString>("error");
        QTest::newRow("rate 0") << 0 << 20 << true << "Gleitkommadivision durch Null.";
        QTest::newRow("rate 0 on t0") << 0 << 10 << true << "Ungültige Gleitkommaoperation.";
        QTest::newRow("no film") << 25 << 20 << false << "Kein MCI-Gerät geöffnet.";
    }
    void failedRecordingAddsNothing() {
        QFETCH(int, fps);
        QFETCH(int, frame);
        QFETCH(bool, filmOpen);
        QFETCH(QString, error);
        FormOnFilm f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(30);
        f.clickAt({130, 280}); // one good row first
        QCOMPARE(f->Table->RowCount(), 2);
        const QStringList goodRow = f.row(1);
        f->HasUnexportedRows = false;
        f->State.Fps = fps;
        f.seek(frame);
        if (!filmOpen)
            f->VideoMediaPlayer->Close();
        f.dialogs.expectError();

        f.clickAt({130, 280});

        QVERIFY(f.dialogs.allConsumed());
        QCOMPARE(f.dialogs.last().text, error);
        QCOMPARE(f->Table->RowCount(), 2);
        QCOMPARE(f.row(1), goodRow);
        QVERIFY(!f->HasUnexportedRows);
        if (filmOpen)
            QCOMPARE(f.shownFrame(), frame);
    }
};

QTEST_MAIN(CalibrationFormTest)
#include "test_calibration_form.moc"
