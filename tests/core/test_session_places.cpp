// Where a session keeps points and marks (film pixels), the finer place automatic tracking
// finds, and the turned coordinate system.

#include "core/Errors.h"
#include "core/MeasurementSession.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace tavo;

namespace {

// Marks placed by presses on these panel pixels, a scale of `distance` mm between the two ends,
// t = 0 on frame 10, 25 pictures per second; recording.
void calibrate(MeasurementSession& session, QPoint xAxis, QPoint yAxis, QPoint min, QPoint max,
               const QString& distance) {
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, xAxis}, {cmYAxis, yAxis}, {cmMin, min}, {cmMax, max}};
    for (const auto& [mode, pixel] : presses) {
        session.armClick(mode);
        session.placeCalibrationPoint(pixel);
    }
    session.setT0Frame(10);
    session.setDistanceText(distance);
    session.ComputeScale();
    session.startRecording();
}

bool near(long double a, double b, double tolerance = 1e-9) {
    return std::abs(double(a) - b) < tolerance;
}

} // namespace

class TestSessionPlaces : public QObject {
    Q_OBJECT

private slots:
    void pressesAndMarksLiveInFilmPixels() {
        MeasurementSession session;
        session.setFilmScale(QPointF(2.25, 2.25)); // a 1440 px film shown 640 px wide
        QCOMPARE(session.filmPlaceOf(QPoint(10, 20)), QPointF(23.625, 46.125));
        calibrate(session, {0, 300}, {120, 0}, {100, 100}, {400, 500}, "250");
        QCOMPARE(session.xAxisPlace().y(), 300.5 * 2.25);
        QCOMPARE(session.yAxisPlace().x(), 120.5 * 2.25);
        const RecordedPoint point = session.measurePress(35, QPoint(130, 280));
        QCOMPARE(point.place, QPointF(130.5 * 2.25, 280.5 * 2.25));
        // A press is measured at its film place, on the scale the marks give in film pixels.
        QVERIFY(near(point.x, 5.0, 1e-5));
        QVERIFY(near(point.y, 10.0, 1e-5));
        QVERIFY(!point.tracked);
        // A place finer than a panel pixel is measured in film pixels, on the same scale.
        const RecordedPoint fine =
            session.measurePlace(35, QPointF(130.5 * 2.25 + 0.9, 280.5 * 2.25));
        QCOMPARE(session.panelPixelOf(fine.place), QPoint(130, 280));
        QVERIFY(near(fine.x, 5.0 + 0.9 / 2.25 * 0.5, 1e-6));
        QVERIFY(near(fine.y, 10.0, 1e-6));
    }

    void aTrackedPlaceGoesIntoTheRow() {
        MeasurementSession session;
        calibrate(session, {0, 300}, {120, 0}, {100, 100}, {400, 500}, "250");
        const RecordedPoint pressed = session.measurePress(35, QPoint(130, 280));
        const int index = session.appendPoint(pressed);

        QSignalSpy changed(&session, &MeasurementSession::pointsChanged);
        session.setTrackedPlace(index, QPointF(130.9, 280.2)); // film pixels: 0.4 right, 0.3 up
        QCOMPARE(changed.count(), 1);
        const RecordedPoint& tracked = session.points().at(size_t(index));
        QVERIFY(tracked.tracked);
        QCOMPARE(tracked.place, QPointF(130.9, 280.2));
        QVERIFY(near(tracked.x, 5.2));
        QVERIFY(near(tracked.y, 10.15));
        QCOMPARE(tracked.t, pressed.t);

        // A point that is not there is left alone, silently.
        session.setTrackedPlace(1, QPointF(1, 1));
        session.setTrackedPlace(-1, QPointF(1, 1));
        QCOMPARE(changed.count(), 1);

        const RecordedPoint kept = tracked;
        QVERIFY(session.undoLastPoint());
        const std::optional<RecordedPoint> again = session.redoPoint();
        QVERIFY(again && again->tracked && again->place == kept.place);
        QCOMPARE(session.points().back().x, kept.x);
    }

    void turnedAxesRotateTheUprightValues_data() {
        QTest::addColumn<double>("degrees");
        QTest::newRow("0") << 0.0;
        QTest::newRow("4") << 4.0;
        QTest::newRow("-30") << -30.0;
        QTest::newRow("90") << 90.0;
    }
    // Both axes through one mark: the turned system is the upright one turned about it.
    void turnedAxesRotateTheUprightValues() {
        QFETCH(double, degrees);
        MeasurementSession session;
        calibrate(session, {200, 300}, {200, 300}, {100, 100}, {400, 500}, "250");
        const QPoint presses[] = {{260, 250}, {130, 280}, {200, 301}, {500, 20}};
        std::vector<RecordedPoint> upright;
        for (QPoint pixel : presses)
            upright.push_back(session.measurePress(20, pixel));
        session.setAxisAngleDegrees(degrees);
        const double a = degrees * M_PI / 180;
        for (size_t i = 0; i < upright.size(); ++i) {
            const RecordedPoint turned = session.measurePress(20, presses[i]);
            const double x0 = double(upright[i].x), y0 = double(upright[i].y);
            QVERIFY(near(turned.x, x0 * std::cos(a) + y0 * std::sin(a), 1e-6));
            QVERIFY(near(turned.y, -x0 * std::sin(a) + y0 * std::cos(a), 1e-6));
            QCOMPARE(turned.t, upright[i].t);
        }
    }

    void aSecondPointTurnsTheXAxis() {
        MeasurementSession session;
        QVERIFY_THROWS_EXCEPTION(EMeasureError, session.turnXAxisThrough(QPointF(10, 10)));
        calibrate(session, {100, 300}, {120, 0}, {100, 100}, {400, 500}, "250");
        QSignalSpy turned(&session, &MeasurementSession::axisAngleChanged);
        // Up and to the right, or down and to the left: +x points to the right either way.
        session.armClick(cmTurnXAxis);
        QVERIFY(session.placeCalibrationPoint(QPoint(400, 279)));
        QCOMPARE(session.state().ClickMode, uint8_t(cmNone));
        const double expected = std::atan2(21.0, 300.0) * 180 / M_PI;
        QVERIFY(near(session.axisAngleDegrees(), expected));
        session.setAxisAngleDegrees(0);
        session.turnXAxisThrough(session.filmPlaceOf(QPoint(-200, 321)));
        QVERIFY(near(session.axisAngleDegrees(), expected));
        session.turnXAxisThrough(session.filmPlaceOf(QPoint(100, 0))); // straight up
        QCOMPARE(double(session.axisAngleDegrees()), 90.0);
        QCOMPARE(turned.count(), 4);
        // The mark itself names no line: refused, nothing turned.
        QVERIFY_THROWS_EXCEPTION(EMeasureError, session.turnXAxisThrough(session.xAxisPlace()));
        QCOMPARE(double(session.axisAngleDegrees()), 90.0);
        session.setAxisAngleDegrees(-450);
        QCOMPARE(double(session.axisAngleDegrees()), -90.0);
    }
};

QTEST_GUILESS_MAIN(TestSessionPlaces)
#include "test_session_places.moc"
