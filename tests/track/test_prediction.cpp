// Where the body is looked for: the motion's prediction from the last points.
#include "track/Prediction.h"

#include <QtTest>

using namespace tavo::track;

// Checks predictPosition against a table of recorded points, an asked picture, the expected place
// and the number of points used. Qt Test runs the _data slot first, then the test slot once per
// row, so column names and types must agree in both. The metatype lets a vector of points be such
// a column.
Q_DECLARE_METATYPE(std::vector<tavo::track::TrackPoint>)

class TestPrediction : public QObject {
    Q_OBJECT

private slots:
    void predictsFromTheNewestRisingPoints_data();
    void predictsFromTheNewestRisingPoints();
};

void TestPrediction::predictsFromTheNewestRisingPoints_data() {
    QTest::addColumn<std::vector<TrackPoint>>("points");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<int>("used");

    // x = 3 + 2 t, y = 100 - 4 t + 0.5 t²: exact for a parabola.
    auto throwAt = [](int t) {
        return TrackPoint{t, QPointF(3 + 2 * t, 100 - 4 * t + 0.5 * t * t)};
    };
    QTest::newRow("parabola, next picture")
        << std::vector<TrackPoint>{throwAt(10), throwAt(11), throwAt(12)} << 13
        << throwAt(13).position << 3;
    // The stray point on picture 9 would pull the result away if a fourth point were fitted.
    QTest::newRow("parabola, only the last three count")
        << std::vector<TrackPoint>{TrackPoint{9, QPointF(500, 500)}, throwAt(10), throwAt(11),
                                   throwAt(12)}
        << 13 << throwAt(13).position << 3;
    // The y values 92, 96.5 and 100 give 110 on picture 10 only if the real picture numbers, not
    // the list's indices, serve as times.
    QTest::newRow("parabola through pictures with gaps, two pictures ahead")
        << std::vector<TrackPoint>{throwAt(4), throwAt(7), throwAt(8)} << 10 << throwAt(10).position
        << 3;
    QTest::newRow("two points: constant velocity")
        << std::vector<TrackPoint>{{5, QPointF(10, 20)}, {6, QPointF(13, 16)}} << 7
        << QPointF(16, 12) << 2;
    QTest::newRow("one point: at rest")
        << std::vector<TrackPoint>{{5, QPointF(10.5, 20.25)}} << 6 << QPointF(10.5, 20.25) << 1;
    // Picture 10 after 31 ends the older run; the step (2, 0) from 10 to 11 then leads to (11, 8).
    QTest::newRow("the recording went back in the film: only the newest run")
        << std::vector<TrackPoint>{{30, QPointF(0, 0)},
                                   {31, QPointF(50, 50)},
                                   {10, QPointF(7, 8)},
                                   {11, QPointF(9, 8)}}
        << 12 << QPointF(11, 8) << 2;
    QTest::newRow("two points on one picture: the newer one alone")
        << std::vector<TrackPoint>{{5, QPointF(1, 1)}, {5, QPointF(4, 4)}} << 6 << QPointF(4, 4)
        << 1;
    // No prediction shows as zero points used and a default position.
    QTest::newRow("asked for a picture that is not after the last point")
        << std::vector<TrackPoint>{{5, QPointF(1, 1)}, {6, QPointF(2, 2)}} << 6 << QPointF() << 0;
    QTest::newRow("no points") << std::vector<TrackPoint>{} << 1 << QPointF() << 0;
}

void TestPrediction::predictsFromTheNewestRisingPoints() {
    QFETCH(std::vector<TrackPoint>, points);
    QFETCH(int, frame);
    QFETCH(QPointF, expected);
    QFETCH(int, used);
    const Prediction p = predictPosition(points, frame);
    // A wrong count ends the row here, before the position is compared.
    QCOMPARE(p.pointsUsed, used);
    QVERIFY2(std::abs(p.position.x() - expected.x()) < 1e-9 &&
                 std::abs(p.position.y() - expected.y()) < 1e-9,
             qPrintable(QStringLiteral("(%1, %2)").arg(p.position.x()).arg(p.position.y())));
}

QTEST_GUILESS_MAIN(TestPrediction)
#include "test_prediction.moc"
