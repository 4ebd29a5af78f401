// The measurement session without a window: calibration, completeness, the scale, the recording
// and the points it stores, and what it reports to its views.

#include "core/MeasurementSession.h"
#include "core/NumberText.h"
#include "support/RaisedMessage.h"

#include <QSignalSpy>
#include <QtTest>
#include <cfloat>

// Qt does not know long double as a meta type. The t, x and y columns of measurePress_data need it
// declared before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(long double)

using namespace tavo;
using tavo::testing::raisedMessage;

namespace {

// Texts in the tables below write "#" for the locale's decimal separator.
QString withSeparator(QString text) {
    // The text is passed by value, so the replacement changes a copy and the table's own string
    // stays as written. Every "#" is replaced, also one inside an expected error message.
    return text.replace('#', LocaleDecimalSeparator());
}

ClickModeValue modeNamed(const QString& name) {
    if (name == "X")
        return cmXAxis;
    if (name == "Y")
        return cmYAxis;
    if (name == "Min")
        return cmMin;
    // Every name other than the three above arms the second scale end, so a new row has to spell
    // its name exactly.
    return cmMax;
}

// The worked example's calibration: axes at x 120 and y 300, scale ends (100, 100) and
// (400, 500), t = 0 on frame 10, 250 mm, 25 frames per second.
void calibrate(MeasurementSession& session, bool withDistance = true) {
    // An axis press keeps one coordinate: y = 300 from the first, x = 120 from the second. The
    // ends lie 300 and 400 pixels apart, so 500 along the diagonal, and 250 mm make 0.5 mm per
    // pixel.
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, {700, 300}}, {cmYAxis, {120, 460}}, {cmMin, {100, 100}}, {cmMax, {400, 500}}};
    for (const auto& [mode, pixel] : presses) {
        // Each press uses up the armed click, so the mode has to be armed anew for each of the
        // four points.
        session.armClick(mode);
        session.placeCalibrationPoint(pixel);
    }
    // t = 0 is set by frame number and needs no armed click. The scale is not computed here: Fps
    // and MmPerPixel keep their values until the caller runs ComputeScale.
    session.setT0Frame(10);
    if (withDistance)
        session.setDistanceText(QStringLiteral("250"));
}

} // namespace

// Each test builds its own session, so no state passes from one test or table row to the next. A
// slot ending in _data fills the table for the slot of the same name.
class MeasurementSessionTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty() {
        MeasurementSession session;
        const MeasurementState& s = session.state();
        QCOMPARE(s.ClickMode, uint8_t(cmNone));
        QCOMPARE(s.T0Frame, 0);
        // The rate is still 0 although its text already reads 25: the text becomes a number only
        // in ComputeScale.
        QCOMPARE(s.Fps, 0);
        QCOMPARE(s.MmPerPixel, 0.0f);
        QVERIFY(!s.RecordingActive);
        QCOMPARE(session.fpsText(), QStringLiteral("25"));
        QVERIFY(session.distanceText().isEmpty());
        QVERIFY(session.points().empty());
        QVERIFY(!session.InitComplete());
        QVERIFY(!session.hasUnexportedPoints());
    }

    // Which clicks are armed before one press, and what that press places.
    void calibrationPress_data() {
        QTest::addColumn<QString>("armed");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("step"); // the CalibrationStep placed, -1: none
        QTest::newRow("X axis") << "X" << QPoint(650, 310) << int(CalibrationStep::XAxis);
        QTest::newRow("Y axis") << "Y" << QPoint(130, 450) << int(CalibrationStep::YAxis);
        QTest::newRow("first end") << "Min" << QPoint(250, 120) << int(CalibrationStep::ScaleMin);
        QTest::newRow("second end") << "Max" << QPoint(420, 480) << int(CalibrationStep::ScaleMax);
        // Arming a second click replaces the first instead of queueing it, so the single press
        // places the first scale end and leaves the X axis undone.
        QTest::newRow("last armed wins")
            << "X Min" << QPoint(250, 120) << int(CalibrationStep::ScaleMin);
        QTest::newRow("nothing armed") << "" << QPoint(250, 120) << -1;
    }
    void calibrationPress() {
        QFETCH(QString, armed);
        QFETCH(QPoint, press);
        QFETCH(int, step);
        MeasurementSession session;
        // Skipping empty parts makes the row with no names arm nothing at all, instead of passing
        // an empty name to modeNamed, which would arm the second end.
        for (const QString& name : armed.split(' ', Qt::SkipEmptyParts))
            session.armClick(modeNamed(name));
        // The spies are set up after the arming, so they count only what the press itself reports.
        QSignalSpy placed(&session, &MeasurementSession::calibrationPointPlaced);
        QSignalSpy changed(&session, &MeasurementSession::calibrationChanged);

        // The return value tells whether the press was taken as a calibration point. With nothing
        // armed it is false and neither signal is sent.
        QCOMPARE(session.placeCalibrationPoint(press), step >= 0);

        QCOMPARE(session.state().ClickMode, uint8_t(cmNone));
        QCOMPARE(placed.count(), step >= 0 ? 1 : 0);
        QCOMPARE(changed.count(), step >= 0 ? 1 : 0);
        if (step >= 0) {
            QCOMPARE(placed.at(0).at(0).value<CalibrationStep>(), CalibrationStep(step));
        }
        const auto is = [step](CalibrationStep s) { return step == int(s); };
        // The placed step must be done and the other three must not, which catches a press that
        // marks more than its own step. With step -1 all four must be undone.
        for (CalibrationStep s : {CalibrationStep::XAxis, CalibrationStep::YAxis,
                                  CalibrationStep::ScaleMin, CalibrationStep::ScaleMax})
            QCOMPARE(session.isDone(s), is(s));
        QVERIFY(!session.isDone(CalibrationStep::T0));
        // An axis takes only its own coordinate of the press.
        QCOMPARE(session.state().XAxisY, is(CalibrationStep::XAxis) ? press.y() : 0);
        // For the press (130, 450) on the Y axis, YAxisX becomes 130 and XAxisY stays 0; the 450
        // is dropped.
        QCOMPARE(session.state().YAxisX, is(CalibrationStep::YAxis) ? press.x() : 0);
        // A recording click is no calibration click.
        session.startRecording();
        QVERIFY(!session.placeCalibrationPoint(press));
        // The refused press leaves the recording click armed, while a calibration press that is
        // taken falls back to cmNone.
        QCOMPARE(session.state().ClickMode, uint8_t(cmRecord));
    }

    // Choosing the t = 0 frame goes past the click mode. A user who armed a scale end first can
    // still place it afterwards.
    void t0KeepsTheArmedClick() {
        MeasurementSession session;
        session.armClick(cmMin);
        session.setT0Frame(17);
        QCOMPARE(session.state().T0Frame, 17);
        QVERIFY(session.isDone(CalibrationStep::T0));
        QCOMPARE(session.state().ClickMode, uint8_t(cmMin));
    }

    void initComplete_data() {
        QTest::addColumn<int>("missing"); // the CalibrationStep not done, -1: none
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all done") << -1 << "250" << true;
        // InitComplete asks only whether the distance text is empty, not whether it is a number.
        // The same kind of text makes ComputeScale raise an error, as its row with blanks shows.
        QTest::newRow("blanks count as a distance") << -1 << "   " << true;
        QTest::newRow("no distance") << -1 << "" << false;
        QTest::newRow("no X axis") << int(CalibrationStep::XAxis) << "250" << false;
        QTest::newRow("no Y axis") << int(CalibrationStep::YAxis) << "250" << false;
        QTest::newRow("no first end") << int(CalibrationStep::ScaleMin) << "250" << false;
        QTest::newRow("no second end") << int(CalibrationStep::ScaleMax) << "250" << false;
        QTest::newRow("no t=0") << int(CalibrationStep::T0) << "250" << false;
    }
    // Does every step but the missing one, so each row shows that this one step alone is enough to
    // keep the calibration incomplete.
    void initComplete() {
        QFETCH(int, missing);
        QFETCH(QString, distance);
        QFETCH(bool, complete);
        MeasurementSession session;
        const std::pair<ClickModeValue, CalibrationStep> steps[] = {
            {cmXAxis, CalibrationStep::XAxis},
            {cmYAxis, CalibrationStep::YAxis},
            {cmMin, CalibrationStep::ScaleMin},
            {cmMax, CalibrationStep::ScaleMax}};
        for (const auto& [mode, step] : steps) {
            if (int(step) == missing)
                continue;
            session.armClick(mode);
            // All points share one pixel, so the scale ends coincide. Completeness looks only at
            // whether the steps are done; it is ComputeScale that fails on a length of zero.
            session.placeCalibrationPoint({5, 5});
        }
        // The t = 0 step has no click mode and therefore stands outside the loop above.
        if (missing != int(CalibrationStep::T0))
            session.setT0Frame(3);
        session.setDistanceText(distance);
        session.setFpsText(QStringLiteral("kein Wert")); // not looked at
        QCOMPARE(session.InitComplete(), complete);
    }

    void computeScale_data() {
        QTest::addColumn<QString>("fpsText");
        QTest::addColumn<QString>("distanceText"); // "#" stands for the locale's separator
        QTest::addColumn<QPoint>("minEnd");
        QTest::addColumn<QPoint>("maxEnd");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("fps");
        QTest::addColumn<float>("mmPerPixel");
        const QPoint a(100, 100), b(400, 500);
        // Before each row Fps is 30 and MmPerPixel 2.
        const QString ok; // raises nothing
        // clang-format off
        QTest::newRow("worked example")   << "25" << "250" << a << b << ok << 25 << 0.5f;
        // 2.5 mm over 5 pixels make 0.5 mm per pixel, with the distance written in the locale's
        // own separator.
        QTest::newRow("decimal distance") << "25" << "2#5" << QPoint(0, 0) << QPoint(0, 5) << ok
                                          << 25 << 0.5f;
        // A rate of 0 is stored without complaint here. It shows only when a press is measured and
        // the time is divided by it.
        QTest::newRow("rate 0 accepted")  << "0"  << "250" << a << b << ok << 0 << 0.5f;
        QTest::newRow("distance 0")       << "25" << "0"   << a << b << ok << 25 << 0.0f;
        // The sign of the distance is carried into the scale: -250 / 500 = -0.5.
        QTest::newRow("negative distance") << "25" << "-250" << a << b << ok << 25 << -0.5f;
        // The rate may be typed with decimals but is stored as a whole number, 29.97 becoming 30.
        QTest::newRow("decimal rate")     << "29#97" << "250" << a << b << ok << 30 << 0.5f;
        // The rate is read first, so its failure leaves both old values, 30 and 2, in place.
        QTest::newRow("rate not a number") << "25#0x" << "250" << a << b
            << "'25#0x' ist kein gültiger Integerwert" << 30 << 2.0f;
        // Here the rate has already been stored when the distance fails: Fps is the new 25 while
        // MmPerPixel is still the old 2.
        QTest::newRow("distance not a number") << "25" << "abc" << a << b
            << "'abc' ist kein gültiger Gleitkommawert" << 25 << 2.0f;
        QTest::newRow("distance of blanks") << "25" << "  " << a << b
            << "'  ' ist kein gültiger Gleitkommawert" << 25 << 2.0f;
        // A float ends near 3.4E38. The quotient 1E39 / 500 = 2E36 would still fit, so the
        // overflow comes from the distance itself, before any division.
        QTest::newRow("distance beyond float") << "25" << "1E39" << a << b
            << "Gleitkommaüberlauf" << 25 << 2.0f;
        // The two ends are 0 pixels apart, so 250 is divided by 0.
        QTest::newRow("ends on one pixel") << "25" << "250" << a << a
            << "Gleitkommadivision durch Null" << 25 << 2.0f;
        // 0 divided by 0 is an invalid operation and has its own message, distinct from the
        // division by zero above.
        QTest::newRow("ends on one pixel, distance 0") << "25" << "0" << a << a
            << "Ungültige Gleitkommaoperation" << 25 << 2.0f;
        // clang-format on
    }
    // Each value is stored as soon as it is known: a failure keeps what was stored before.
    void computeScale() {
        QFETCH(QString, fpsText);
        QFETCH(QString, distanceText);
        QFETCH(QPoint, minEnd);
        QFETCH(QPoint, maxEnd);
        QFETCH(QString, error);
        QFETCH(int, fps);
        QFETCH(float, mmPerPixel);
        MeasurementSession session;
        const auto placeEnds = [&session](QPoint first, QPoint second) {
            session.armClick(cmMin);
            session.placeCalibrationPoint(first);
            session.armClick(cmMax);
            session.placeCalibrationPoint(second);
        };
        // Ends one pixel apart and 2 mm give the 2 mm per pixel from which each row starts. A
        // value left untouched by a failure can then be told from one that was never set.
        placeEnds({0, 0}, {0, 1});
        session.setFpsText("30");
        session.setDistanceText("2");
        session.ComputeScale();
        QCOMPARE(session.state().Fps, 30);
        QCOMPARE(session.state().MmPerPixel, 2.0f);

        placeEnds(minEnd, maxEnd);
        session.setFpsText(withSeparator(fpsText));
        session.setDistanceText(withSeparator(distanceText));
        // The expected text goes through withSeparator as well, because the message quotes the
        // typed text with the real separator in it.
        QCOMPARE(raisedMessage([&] { session.ComputeScale(); }), withSeparator(error));
        QCOMPARE(session.state().Fps, fps);
        // Compared with == because QCOMPARE on floats allows a small relative difference; the
        // scale has to match to the last bit.
        QVERIFY2(session.state().MmPerPixel == mmPerPixel,
                 qPrintable(QString::number(session.state().MmPerPixel)));
    }

    // The film's reset undoes every step and disarms; values, texts and points stay.
    void resetForFilmKeepsTheValues() {
        MeasurementSession session;
        calibrate(session);
        session.ComputeScale();
        session.startRecording();
        session.appendPoint(session.measurePress(35, {130, 280}));
        session.setFilmExt("avi");
        QSignalSpy changed(&session, &MeasurementSession::calibrationChanged);

        session.resetForFilm();

        // The five steps are undone together and reported once, so a view sees a single change and
        // not one for each step.
        QCOMPARE(changed.count(), 1);
        for (int step = 0; step < 5; ++step)
            QVERIFY(!session.isDone(CalibrationStep(step)));
        const MeasurementState& s = session.state();
        QCOMPARE(s.ClickMode, uint8_t(cmNone));
        // After a reset T0Frame is -1, whereas a new session starts with 0. Whether the frame is
        // set has to be asked with isDone.
        QCOMPARE(s.T0Frame, -1);
        QVERIFY(!s.RecordingActive);
        QVERIFY(!session.InitComplete());
        QCOMPARE(s.FilmExt, QStringLiteral("avi"));
        // The axis positions survive although their steps are no longer done, so a kept value does
        // not mean that the step is valid for the film.
        QCOMPARE(s.XAxisY, 300);
        QCOMPARE(s.YAxisX, 120);
        QCOMPARE(s.Fps, 25);
        QCOMPARE(s.MmPerPixel, 0.5f);
        QCOMPARE(session.distanceText(), QStringLiteral("250"));
        QCOMPARE(session.fpsText(), QStringLiteral("25"));
        QCOMPARE(session.points().size(), size_t(1));
    }

    // The worked example: the press at (130, 280) on frames around t = 0.
    void measurePress_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<long double>("t");
        QTest::addColumn<long double>("x");
        QTest::addColumn<long double>("y");
        // t = (35 - 10) / 25 = 1 s, x = (130 - 120) * 0.5 = 5 mm and y = (300 - 280) * 0.5 = 10
        // mm. Pixel rows count downwards, so y is the axis minus the press.
        QTest::newRow("one second after t0") << 35 << QPoint(130, 280) << 1.0L << 5.0L << 10.0L;
        // Frames before t = 0 give negative times: (5 - 10) / 25 = -0.2 s.
        QTest::newRow("before t0") << 5 << QPoint(130, 280) << -0.2L << 5.0L << 10.0L;
        // x = (100 - 120) * 0.5 and y = (300 - 320) * 0.5 are both -10 mm; the place relative to
        // the axes keeps its sign.
        QTest::newRow("below and left of the axes")
            << 10 << QPoint(100, 320) << 0.0L << -10.0L << -10.0L;
    }
    void measurePress() {
        QFETCH(int, frame);
        QFETCH(QPoint, pixel);
        QFETCH(long double, t);
        QFETCH(long double, x);
        QFETCH(long double, y);
        MeasurementSession session;
        calibrate(session);
        session.ComputeScale();
        const RecordedPoint p = session.measurePress(frame, pixel);
        QCOMPARE(p.frame, frame);
        // The stored place is the centre of the pressed pixel, half a pixel right of and below its
        // corner: (130, 280) becomes (130.5, 280.5).
        QCOMPARE(p.place, QPointF(pixel) + QPointF(0.5, 0.5));
        // The comparison is exact in long double. -0.2L is met only if the division runs in that
        // precision; a quotient rounded to double would differ.
        QVERIFY(p.t == t && p.x == x && p.y == y);
        QCOMPARE(p.decimalSeparator, LocaleDecimalSeparator());
        QVERIFY(session.points().empty()); // measuring stores nothing
    }

    // Without a frame rate (the scale never computed) a press cannot be measured.
    void measurePressWithoutARate() {
        MeasurementSession session;
        calibrate(session);
        // calibrate leaves Fps at 0, so 25 frames after t = 0 the time is 25 / 0.
        QCOMPARE(raisedMessage([&] {
                     session.measurePress(35, {130, 280});
                 }),
                 QStringLiteral("Gleitkommadivision durch Null"));
        // On the t = 0 frame itself the time is 0 / 0, which raises the other message.
        QCOMPARE(raisedMessage([&] {
                     session.measurePress(10, {130, 280});
                 }),
                 QStringLiteral("Ungültige Gleitkommaoperation"));
    }

    // A recording: started fresh, points appended and taken back in order, released with its
    // points kept until the next one starts; every change is reported to the views.
    void recording() {
        MeasurementSession session;
        calibrate(session);
        session.ComputeScale();
        // The spies exist before the recording starts, so the reset sent by startRecording is
        // counted too.
        QSignalSpy reset(&session, &MeasurementSession::pointsReset);
        QSignalSpy appended(&session, &MeasurementSession::pointAppended);
        QSignalSpy removed(&session, &MeasurementSession::pointRemoved);
        QSignalSpy changed(&session, &MeasurementSession::pointsChanged);

        session.startRecording();
        QCOMPARE(session.state().ClickMode, uint8_t(cmRecord));
        QVERIFY(session.state().RecordingActive);
        QCOMPARE(reset.count(), 1);
        // appendPoint returns the index of the new point: frames 10, 11 and 12 give 0, 1 and 2.
        for (int frame = 10; frame < 13; ++frame)
            QCOMPARE(session.appendPoint(session.measurePress(frame, {130, 280})), frame - 10);
        QCOMPARE(appended.count(), 3);
        QCOMPARE(appended.at(2).at(0).toInt(), 2);
        session.removeLastPoint();
        QCOMPARE(removed.count(), 1);
        // The signal carries the index the point had before it was removed, here 2, so a view can
        // drop the matching row.
        QCOMPARE(removed.at(0).at(0).toInt(), 2);
        QCOMPARE(session.points().size(), size_t(2));
        QCOMPARE(session.points().back().frame, 11);
        // pointsChanged accompanies every change to the list: one reset, three points appended and
        // one removed, five in all.
        QCOMPARE(changed.count(), 1 + 3 + 1);

        session.releaseRecording();
        QVERIFY(!session.state().RecordingActive);
        // Releasing ends the active recording but leaves the recording click armed, so
        // RecordingActive and ClickMode must be read separately.
        QCOMPARE(session.state().ClickMode, uint8_t(cmRecord));
        QCOMPARE(session.points().size(), size_t(2));

        session.startRecording();
        QVERIFY(session.points().empty());
        QCOMPARE(reset.count(), 2);
        session.removeLastPoint(); // nothing to remove
        // Taking back from an empty list does nothing and sends no signal, so the count stays at 1
        // from the removal above.
        QCOMPARE(removed.count(), 1);
    }

    // Points not yet written by an export: recorded since the last export, and still there.
    void unexportedPoints() {
        MeasurementSession session;
        calibrate(session);
        session.ComputeScale();
        session.startRecording();
        const RecordedPoint point = session.measurePress(20, {130, 280});
        session.appendPoint(point);
        QVERIFY(session.hasUnexportedPoints());
        session.markExported();
        QVERIFY(!session.hasUnexportedPoints());
        session.removeLastPoint();
        QVERIFY(!session.hasUnexportedPoints()); // what is left was exported
        // The same point, exported before and then removed, counts as new when it is appended
        // again: the state follows the appending, not the point's contents.
        session.appendPoint(point);
        QVERIFY(session.hasUnexportedPoints());
        session.ResetMeasurementTable();
        QVERIFY(!session.hasUnexportedPoints());
    }

    // The typed texts are reported only when they change.
    void typedTexts() {
        MeasurementSession session;
        QSignalSpy fps(&session, &MeasurementSession::fpsTextChanged);
        QSignalSpy distance(&session, &MeasurementSession::distanceTextChanged);
        // The session starts with the rate text 25 and an empty distance, so setting these same
        // texts again reports nothing.
        session.setFpsText("25");
        session.setFpsText("50");
        session.setDistanceText("");
        // The text is kept exactly as typed, whatever the locale's separator is; it is not parsed
        // at this point.
        session.setDistanceText("1,5");
        QCOMPARE(fps.count(), 1);
        QCOMPARE(fps.at(0).at(0).toString(), QStringLiteral("50"));
        QCOMPARE(distance.count(), 1);
        QCOMPARE(session.distanceText(), QStringLiteral("1,5"));
    }
};

// A core application without a GUI is enough here. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MeasurementSessionTest)
#include "test_measurement_session.moc"
