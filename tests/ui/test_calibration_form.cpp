// Calibration and recording through the real window: the Set buttons and presses on the video,
// the ticks and markers that show the session, the press that records a point.

#include "core/NumberText.h"
#include "support/TavoWindow.h"

using namespace tavo;
using namespace tavo::testing;

namespace {

// The widget a press at `pos` of the window reaches.
QWidget* topAt(TTavoForm& form, QPoint pos) {
    // childAt gives the topmost visible child, so a marker behind the video or a hidden help text
    // is not found; it is null where no child lies.
    return form.childAt(pos);
}

bool isInside(QWidget* w, QWidget* ancestor) {
    // A press can land on an inner part of a widget, such as the viewport of a text field, so
    // descendants count as well. A null widget is inside nothing.
    return w && (w == ancestor || ancestor->isAncestorOf(w));
}

// Texts in the tables below write "#" for the locale's decimal separator.
QString withSeparator(QString text) {
    return text.replace('#', LocaleDecimalSeparator());
}

} // namespace

class CalibrationFormTest : public QObject {
    Q_OBJECT

    static constexpr int FilmFrames = 40;

private slots:
    void separatorFollowsLocale() {
        // The expected separator follows from the environment the test is started in:
        // "de_DE.UTF-8" asks for a comma, "en_US.UTF-8" for a point, and other values skip the
        // test.
        const QByteArray locale = qgetenv("LC_ALL");
        if (locale.startsWith("de_"))
            QCOMPARE(LocaleDecimalSeparator(), QChar(','));
        else if (locale.startsWith("en_"))
            QCOMPARE(LocaleDecimalSeparator(), QChar('.'));
        else
            QSKIP("no locale chosen for this run");
    }

    void formCreateResetsCalibrationAndKeepsTheRest() {
        TavoWindow f(FilmFrames);
        QCOMPARE(f.state().FilmExt, QString("mpeg"));
        f.calibrate();
        f.clickTab(f->AblaufTabSheet); // computes Fps 25 and MmPerPixel 0.5
        f.seek(35);
        f.clickAt({130, 280});
        const QStringList recorded = f.row(1);
        QVERIFY(f.state().RecordingActive);
        f->HilfeSpeedButton->click();
        QVERIFY(f.form->helpVisible());
        // Like the open help text, the armed X button and the moved track bar, this is a value
        // that differs from the one expected after FormCreate, so that the reset can be seen.
        f->VideoMediaPlayer->Frames = 7;
        f->XButton->click();
        f->PosTrackBar->SetPosition(20); // moves the film there
        QCOMPARE(f.shownFrame(), 20);

        // Run on a window that already holds a calibration and one recorded row.
        f.form->guarded([&] { f.form->FormCreate(); });

        // For a length of 40 the last position is 39, as frames count from 0, and there is a tick
        // at every 4th.
        QCOMPARE(f->PosTrackBar->Max(), f->VideoMediaPlayer->Length() - 1);
        QCOMPARE(f->PosTrackBar->Frequency(), f->VideoMediaPlayer->Length() / 10);
        QCOMPARE(f->PosTrackBar->Position(), 0);
        QCOMPARE(f->VideoMediaPlayer->Position(), 0);
        QCOMPARE(f.shownFrame(), 0);
        QCOMPARE(f->VideoMediaPlayer->Frames, 1);
        for (QCheckBox* tick :
             {f->XCheckBox, f->YCheckBox, f->MinCheckBox, f->MaxCheckBox, f->TCheckBox})
            QVERIFY2(!tick->isChecked(), qPrintable(tick->objectName()));
        QCOMPARE(f.state().ClickMode, uint8_t(cmNone));
        // -1 stands for no chosen frame, since 0 is a valid one.
        QCOMPARE(f.state().T0Frame, -1);
        QVERIFY(!f.state().RecordingActive);
        QVERIFY(!f.form->helpVisible());
        QVERIFY(!f.session().InitComplete());
        // The video covers every marker again, though they keep their places.
        QCOMPARE(topAt(*f.form, {50, 300}), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(topAt(*f.form, {101, 101}), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(f->XPanel->y(), 300);
        QCOMPARE(f->YPanel->x(), 120);
        QCOMPARE(f->MinPanel->pos(), QPoint(100, 100));
        QCOMPARE(f->MaxPanel->pos(), QPoint(400, 500));
        // Not reset: axes, scale, texts and the table.
        QCOMPARE(f.state().XAxisY, 300);
        QCOMPARE(f.state().YAxisX, 120);
        QCOMPARE(f.state().Fps, 25);
        // The ends (100, 100) and (400, 500) are 300 and 400 pixels apart, so 500 along the line;
        // the distance 250 over 500 pixels gives 0.5, which a float holds exactly.
        QCOMPARE(f.state().MmPerPixel, 0.5f);
        QCOMPARE(f->DistanzEdit->text(), QString("250"));
        QCOMPARE(f->fpsEdit->text(), QString("25"));
        QCOMPARE(f->Table->RowCount(), 2);
        QCOMPARE(f.row(1), recorded);
        QVERIFY(f.dialogs.shown().empty());
    }

    // Which Set buttons are pressed before one press on the video, and what that press places.
    void calibrationPress_data() {
        // Names of Set buttons separated by spaces, clicked from left to right; they are the keys
        // of the steps map in the test.
        QTest::addColumn<QString>("armed");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QString>("placed"); // marker placed, empty: none
        QTest::addColumn<QPoint>("markerPos");
        QTest::addColumn<Qt::MouseButton>("button");
        const Qt::MouseButton left = Qt::LeftButton;
        // The axis marker spans the other direction, so its x stays 0 whatever the press's x was.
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
        // The right button places a marker like the left one; here too the later of the two armed
        // buttons counts.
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
        TavoWindow f(FilmFrames);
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
        // Markers that are not placed must stay where they were, so their places are noted before
        // the press.
        for (auto it = steps.begin(); it != steps.end(); ++it)
            before[it.key()] = it->marker->pos();
        f.seek(12);
        // Without SkipEmptyParts the empty text would give one empty name, for which the map has
        // no button to click.
        for (const QString& name : armed.split(' ', Qt::SkipEmptyParts))
            steps[name].button->click();

        f.clickAt(press, button);

        // One press uses up the armed click, whether or not another button was armed before it.
        QCOMPARE(f.state().ClickMode, uint8_t(cmNone));
        for (auto it = steps.begin(); it != steps.end(); ++it) {
            const bool isPlaced = it.key() == placed;
            QCOMPARE(it->marker->pos(), isPlaced ? markerPos : before[it.key()]);
            QCOMPARE(it->tick->isChecked(), isPlaced);
            // A placed marker stands in front of the video.
            QCOMPARE(isInside(topAt(*f.form, it->marker->pos()), it->marker), isPlaced);
        }
        // An axis that was not placed keeps its starting value 0, so the press must not leak into
        // the other axis.
        QCOMPARE(f.state().XAxisY, placed == "X" ? markerPos.y() : 0);
        QCOMPARE(f.state().YAxisX, placed == "Y" ? markerPos.x() : 0);
        QVERIFY(!f->TCheckBox->isChecked());
        // While calibrating, a press does not move the film; only a recording press goes on to the
        // next picture.
        QCOMPARE(f.shownFrame(), 12);
        // 5 is the row count of a fresh window; once the recording page is entered, the tests
        // below find the heading alone.
        QCOMPARE(f->Table->RowCount(), 5); // the table is untouched
    }

    void t0TakesTheShownFrameAndKeepsTheArmedClick() {
        TavoWindow f(FilmFrames);
        // Armed before T0 is pressed, to show that T0 acts at once and does not take the place of
        // the waiting click.
        f->MinButton->click();
        f.seek(17);
        f->T0Button->click();
        QCOMPARE(f.state().T0Frame, 17);
        QVERIFY(f->TCheckBox->isChecked());
        QCOMPARE(f.state().ClickMode, uint8_t(cmMin));
        // T0 is the frame shown at the press, so moving the film afterwards must not change it.
        f.seek(3);
        QCOMPARE(f.state().T0Frame, 17);
    }

    // The worked example, recorded through the real window: calibrated by clicks, the
    // recording page entered by its tab, the body pressed on the video.
    void recordingPress_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QStringList>("texts"); // "#" stands for the locale's separator
        // The columns are time, x and y. Time is (35 - 10) / 25 = 1.00 with t0 on frame 10; x is
        // (130 - 120) * 0.5 = 5.00 from the Y axis; y is (300 - 280) * 0.5 = 10.00, counted
        // upwards from the X axis although window coordinates grow downwards.
        QTest::newRow("one second after t0") << 35 << QStringList{"1#00", "5#00", "10#00"};
        // Frames before t0 have negative times: (5 - 10) / 25 = -0.20.
        QTest::newRow("before t0") << 5 << QStringList{"-0#20", "5#00", "10#00"};
        QTest::newRow("on t0") << 10 << QStringList{"0#00", "5#00", "10#00"};
    }
    void recordingPress() {
        QFETCH(int, frame);
        QFETCH(QStringList, texts);
        TavoWindow f(FilmFrames);
        f.calibrate();
        // Entering this page computes the rate and the scale and starts the recording, so it has
        // to come after the calibration.
        f.clickTab(f->AblaufTabSheet);
        QCOMPARE(f->StepPageControl->ActivePage(), f->AblaufTabSheet);
        QCOMPARE(f.state().MmPerPixel, 0.5f);
        f.seek(frame);

        f.clickAt({130, 280});

        QCOMPARE(f->Table->RowCount(), 2);
        for (QString& t : texts)
            t = withSeparator(t);
        QCOMPARE(f.row(1), texts);
        // A recorded press moves the film on by one picture, both in the player and in what is
        // shown.
        QCOMPARE(f->VideoMediaPlayer->Position(), frame + 1);
        QCOMPARE(f.shownFrame(), frame + 1);
        // Unlike a calibration click, the recording click stays armed for the next press.
        QCOMPARE(f.state().ClickMode, uint8_t(cmRecord));
        QVERIFY(f.session().hasUnexportedPoints());
        QVERIFY(f.dialogs.shown().empty());
    }

    // Left, right and middle button record alike, a double click twice; the side buttons
    // (back, forward, others) are no press on the video.
    void pressesThatRecord_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("rows");
        QTest::newRow("left button") << Qt::LeftButton << false << 1;
        QTest::newRow("right button") << Qt::RightButton << false << 1;
        QTest::newRow("middle button") << Qt::MiddleButton << false << 1;
        // The second press of a double click falls on the picture the first one moved to, so the
        // two rows have different times.
        QTest::newRow("double click") << Qt::LeftButton << true << 2;
        QTest::newRow("back button") << Qt::BackButton << false << 0;
        QTest::newRow("forward button") << Qt::ForwardButton << false << 0;
        QTest::newRow("another side button") << Qt::ExtraButton4 << false << 0;
    }
    void pressesThatRecord() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        QFETCH(int, rows);
        TavoWindow f(FilmFrames);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        const QPoint body(130, 280);
        if (doubleClick)
            f.doubleClickAt(body);
        else
            f.clickAt(body, button);
        QCOMPARE(f->Table->RowCount(), 1 + rows);
        // With t0 on frame 10 and 25 pictures a second, frame 20 gives 10 / 25 = 0.40 and frame 21
        // gives 11 / 25 = 0.44.
        for (int r = 1; r <= rows; ++r)
            QCOMPARE(f->Table->Cell(0, r), withSeparator(r == 1 ? "0#40" : "0#44"));
        QCOMPARE(f.shownFrame(), 20 + rows);
    }

    // After every press the newest row is in view, however long the recording grows.
    void newestRowInView() {
        TavoWindow f(FilmFrames);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        // 30 presses from here end on frame 35, before the film's 40 frames run out.
        f.seek(5);
        tavo::StringGrid* grid = f->DatenStringGrid;
        for (int press = 1; press <= 30; ++press) {
            f.clickAt({130, 280});
            // The table's row 0 is the heading, so the number of the press is also the index of
            // its row.
            const QRect newest = grid->visualRect(f->Table->index(press, 0));
            QVERIFY2(grid->viewport()->rect().contains(newest), qPrintable(QString::number(press)));
        }
    }

    // A side button neither places an armed marker nor takes the help text away.
    void sideButtonsCalibrateNothing() {
        TavoWindow f(FilmFrames);
        f->XButton->click();
        f.clickAt({130, 280}, Qt::BackButton);
        QCOMPARE(f.state().ClickMode, uint8_t(cmXAxis));
        QVERIFY(!f->XCheckBox->isChecked());
        // A left press beside the help text would hide it, as the next test shows; a side button
        // must not.
        f->HilfeSpeedButton->click();
        f.clickAt({700, 280}, Qt::ForwardButton);
        QVERIFY(f.form->helpVisible());
    }

    void pressWhileHelpShownOnlyHidesIt() {
        TavoWindow f(FilmFrames);
        // Armed before the help is opened, so that the press that hides the help can be seen not
        // to use it up.
        f->XButton->click();
        f->HilfeSpeedButton->click();
        QVERIFY(f.form->helpVisible());
        const QPoint onHelp = f->HilfeMemo->geometry().center();
        QVERIFY(isInside(topAt(*f.form, onHelp), f->HilfeMemo));
        f.seek(4);

        f.clickAt({130, 280}); // beside the help text

        QVERIFY(!f.form->helpVisible());
        QCOMPARE(topAt(*f.form, onHelp), static_cast<QWidget*>(f->VideoPanel));
        QCOMPARE(f.state().ClickMode, uint8_t(cmXAxis));
        QVERIFY(!f->XCheckBox->isChecked());
        QCOMPARE(f.shownFrame(), 4);

        f.clickAt({130, 280}); // the armed click is still there
        QCOMPARE(f.state().XAxisY, 280);
        QVERIFY(f->XCheckBox->isChecked());
    }

    // A press on a marker or on the help text is not a press on the video.
    void pressOnOverlayDoesNotReachTheVideo() {
        TavoWindow f(FilmFrames);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        // The X axis marker lies at y = 300 and the first end's marker starts at (100, 100), so
        // both points hit a marker.
        const QPoint onXAxis(300, 300), onFirstEnd(101, 101);
        f.clickAt(onXAxis);
        f.clickAt(onFirstEnd);
        QCOMPARE(f->Table->RowCount(), 1);
        QCOMPARE(f.shownFrame(), 20);

        // Had the press on the X axis marker reached the video, the Y axis would have moved from
        // 120 to 300 and the click would be used up.
        f->YButton->click();
        f.clickAt(onXAxis);
        QCOMPARE(f.state().ClickMode, uint8_t(cmYAxis));
        QCOMPARE(f->YPanel->x(), 120);

        f->HilfeSpeedButton->click();
        // A press on the help text itself leaves it open, whereas a press on the video beside it
        // closes it.
        f.clickAt(f->HilfeMemo->geometry().center());
        QVERIFY(f.form->helpVisible());
        QCOMPARE(f.state().ClickMode, uint8_t(cmYAxis));
    }

    // A press that cannot be recorded leaves the table and the film as they were.
    void failedRecordingAddsNothing_data() {
        QTest::addColumn<QString>("fps");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("filmOpen");
        QTest::addColumn<QString>("error");
        // With rate 0 the time is (20 - 10) / 0, a division by zero. On t0 it is 0 / 0, which is
        // reported as an invalid operation instead, so the two rows expect different texts.
        QTest::newRow("rate 0") << "0" << 20 << true << "Gleitkommadivision durch Null.";
        QTest::newRow("rate 0 on t0") << "0" << 10 << true << "Ungültige Gleitkommaoperation.";
        QTest::newRow("no film") << "25" << 20 << false << "Kein MCI-Gerät geöffnet.";
    }
    void failedRecordingAddsNothing() {
        QFETCH(QString, fps);
        QFETCH(int, frame);
        QFETCH(bool, filmOpen);
        QFETCH(QString, error);
        TavoWindow f(FilmFrames);
        f.calibrate();
        f->fpsEdit->setText(fps);
        f.clickTab(f->AblaufTabSheet);
        QCOMPARE(f.state().Fps, fps.toInt());
        QStringList goodRow;
        QTemporaryDir out;
        // A rate of 0 cannot record a good row, so those cases start from an empty table. In the
        // other case the row is exported, because the check for unexported points below must see
        // the failed press alone.
        if (fps != "0") {
            f.seek(30);
            f.clickAt({130, 280}); // one good row first, exported
            goodRow = f.row(1);
            f.dialogs.expectFile(out.filePath("daten.csv"));
            f->SpeichernSpeedButton->click();
        }
        const int rows = f->Table->RowCount();
        // The seek comes before the film is closed, since it needs an open film; the press is then
        // the first thing to fail.
        f.seek(frame);
        if (!filmOpen)
            f->VideoMediaPlayer->Close();
        // Announced before the press, because the error dialog appears while the press is handled.
        f.dialogs.expectError();

        f.clickAt({130, 280});

        QVERIFY(f.dialogs.allConsumed());
        QCOMPARE(f.dialogs.last().text, error);
        QCOMPARE(f->Table->RowCount(), rows);
        if (!goodRow.isEmpty())
            QCOMPARE(f.row(1), goodRow);
        QVERIFY(!f.session().hasUnexportedPoints());
        // A closed film shows no frame to compare, so this is checked for the open ones.
        if (filmOpen)
            QCOMPARE(f.shownFrame(), frame);
    }

    // The typed texts are the session's: what the user types reaches it at once.
    void editsTypeIntoTheSession() {
        TavoWindow f(FilmFrames);
        QCOMPARE(f->fpsEdit->text(), f.session().fpsText());
        f->fpsEdit->clear();
        // Real key events instead of setText, so the path a user's typing takes is the one tested.
        QTest::keyClicks(f->fpsEdit, "30");
        QTest::keyClicks(f->DistanzEdit, "12,5");
        QCOMPARE(f.session().fpsText(), QStringLiteral("30"));
        // The text is kept as typed, with its comma, and not turned into a number here.
        QCOMPARE(f.session().distanceText(), QStringLiteral("12,5"));
    }
};

QTEST_MAIN(CalibrationFormTest)
#include "test_calibration_form.moc"
