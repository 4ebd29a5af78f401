// The sub-pixel place automatic tracking found for a point: kept beside the point a press on
// its rounding gives, with x and y of the finer place for views that can use it; the values
// the table and the exports use stay those of the press. Undo and redo carry the place along.

#include "core/MeasurementSession.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

class TestSessionTrackedPlace : public QObject {
    Q_OBJECT

private slots:
    void keepsTheFinerPlaceBesideThePress();
};

void TestSessionTrackedPlace::keepsTheFinerPlaceBesideThePress() {
    // Axes at x 120 and y 300, 0.5 mm per pixel, t = 0 on frame 10, 25 pictures per second.
    MeasurementSession session;
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, {0, 300}}, {cmYAxis, {120, 0}}, {cmMin, {100, 100}}, {cmMax, {400, 500}}};
    for (const auto& [mode, pixel] : presses) {
        session.armClick(mode);
        session.placeCalibrationPoint(pixel);
    }
    session.setT0Frame(10);
    session.setDistanceText(QStringLiteral("250"));
    session.ComputeScale();
    session.startRecording();

    const RecordedPoint pressed = session.measurePress(35, QPoint(130, 280));
    QVERIFY(!pressed.trackedPlace);
    QCOMPARE(double(pressed.preciseX), 5.0);
    QCOMPARE(double(pressed.preciseY), 10.0);
    const int index = session.appendPoint(pressed);

    QSignalSpy changed(&session, &MeasurementSession::pointsChanged);
    session.setTrackedPlace(index, QPointF(130.4, 279.7));
    QCOMPARE(changed.count(), 1);
    const RecordedPoint& tracked = session.points().at(size_t(index));
    QCOMPARE(tracked.trackedPlace, std::optional<QPointF>(QPointF(130.4, 279.7)));
    QVERIFY(std::abs(double(tracked.preciseX) - 5.2) < 1e-12);
    QVERIFY(std::abs(double(tracked.preciseY) - 10.15) < 1e-12);
    QCOMPARE(tracked.x, pressed.x);
    QCOMPARE(tracked.y, pressed.y);
    QCOMPARE(tracked.t, pressed.t);
    QCOMPARE(tracked.pixel, QPoint(130, 280));

    // A point that is not there is left alone, silently.
    session.setTrackedPlace(1, QPointF(1, 1));
    session.setTrackedPlace(-1, QPointF(1, 1));
    QCOMPARE(changed.count(), 1);

    QVERIFY(session.undoLastPoint());
    QVERIFY(session.points().empty());
    const std::optional<RecordedPoint> again = session.redoPoint();
    QVERIFY(again && again->trackedPlace == tracked.trackedPlace);
    QCOMPARE(session.points().back().preciseX, tracked.preciseX);
}

QTEST_GUILESS_MAIN(TestSessionTrackedPlace)
#include "test_session_tracked_place.moc"
