// One calibration in film places, whatever scale the film is shown at: presses at the film's own
// size with square pixels give the panel-pixel arithmetic bit for bit; at any other scale or
// pixel aspect the same film place gives the same x and y.

#include "core/Calibration.h"
#include "core/Errors.h"
#include "core/MeasurementSession.h"
#include "core/NumberText.h"

#include <QtTest>
#include <cmath>

using namespace tavo;

namespace {

struct PanelCalibration {
    QPoint xAxis, yAxis, min, max;
    QString distance;
};

// Marks placed by presses on these panel pixels at the session's current scale; recording.
void calibrate(MeasurementSession& session, const PanelCalibration& c) {
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, c.xAxis}, {cmYAxis, c.yAxis}, {cmMin, c.min}, {cmMax, c.max}};
    for (const auto& [mode, pixel] : presses) {
        session.armClick(mode);
        QVERIFY(session.placeCalibrationPoint(pixel));
    }
    session.setT0Frame(0);
    session.setDistanceText(c.distance);
    session.ComputeScale();
    session.startRecording();
}

bool sameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// Film pixels per panel pixel for a film shown at `shown` of its square size.
QPointF scaleFor(double shown, double aspect) {
    return {1 / (shown * aspect), 1 / shown};
}

} // namespace

Q_DECLARE_METATYPE(PanelCalibration)

class TestFilmCalibration : public QObject {
    Q_OBJECT

private slots:
    void ownSizeGivesThePanelArithmetic_data() {
        QTest::addColumn<PanelCalibration>("calibration");
        QTest::addColumn<QString>("fps");
        // clang-format off
        QTest::newRow("worked example") << PanelCalibration{{0, 300}, {120, 0}, {100, 100}, {400, 500}, "250"} << "25";
        QTest::newRow("odd scale") << PanelCalibration{{5, 417}, {33, 8}, {41, 390}, {598, 402}, "1776"} << "30";
        QTest::newRow("end below the picture") << PanelCalibration{{0, 200}, {50, 0}, {10, 700}, {10, 2000}, "3"} << "25";
        QTest::newRow("negative distance") << PanelCalibration{{0, 10}, {600, 0}, {0, 0}, {3, 4}, "-5"} << "25";
        QTest::newRow("distance 0") << PanelCalibration{{0, 10}, {60, 0}, {0, 0}, {1, 0}, "0"} << "25";
        QTest::newRow("tiny scale") << PanelCalibration{{0, 1}, {0, 0}, {0, 0}, {1917, 1079}, "1E-30"} << "25";
        // clang-format on
    }
    // At scale 1 with square pixels every press equals today's arithmetic on panel pixels:
    // the scale float(float(distance) / sqrt(du² + dv²)), then (X - YAxisX) · scale and
    // (XAxisY - Y) · scale in extended precision.
    void ownSizeGivesThePanelArithmetic() {
        QFETCH(PanelCalibration, calibration);
        QFETCH(QString, fps);
        MeasurementSession session;
        session.setFpsText(fps);
        calibrate(session, calibration);
        const long double distance = ParseDecimalText(calibration.distance);
        const float mmPerPixel = mmPerPixelFor(distance, calibration.min, calibration.max);
        QVERIFY(session.state().MmPerPixel == mmPerPixel &&
                std::signbit(session.state().MmPerPixel) == std::signbit(mmPerPixel));
        QCOMPARE(session.state().XAxisY, calibration.xAxis.y());
        QCOMPARE(session.state().YAxisX, calibration.yAxis.x());
        for (int x = -3; x < 1930; x += 97)
            for (int y = -2; y < 1090; y += 61) {
                const RecordedPoint p = session.measurePress(7, QPoint(x, y));
                QVERIFY2(sameBits(p.x, scaledDifference(x, calibration.yAxis.x(), mmPerPixel)),
                         qPrintable(QStringLiteral("x of %1, %2").arg(x).arg(y)));
                QVERIFY2(sameBits(p.y, scaledDifference(calibration.xAxis.y(), y, mmPerPixel)),
                         qPrintable(QStringLiteral("y of %1, %2").arg(x).arg(y)));
            }
    }

    // The scale's errors are today's: a failure keeps the scale as it was.
    void scaleErrorsKeepTheScale() {
        MeasurementSession session;
        calibrate(session, {{0, 300}, {120, 0}, {100, 100}, {400, 500}, "250"});
        QCOMPARE(session.state().MmPerPixel, 0.5f);
        session.armClick(cmMax);
        session.placeCalibrationPoint(QPoint(100, 100));
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, session.ComputeScale());
        session.setDistanceText(QStringLiteral("0"));
        QVERIFY_THROWS_EXCEPTION(EInvalidOp, session.ComputeScale());
        session.setDistanceText(QStringLiteral("1E39"));
        QVERIFY_THROWS_EXCEPTION(EOverflow, session.ComputeScale());
        QCOMPARE(session.state().MmPerPixel, 0.5f);
        QCOMPARE(session.calibration().mmPerUnit, 0.5f);
    }

    void samePlaceAtEveryScale_data() {
        QTest::addColumn<double>("calibratedAt");
        QTest::addColumn<double>("pressedAt");
        QTest::addColumn<double>("aspect");
        for (double aspect : {1.0, 4.0 / 3.0, 16.0 / 15.0})
            for (double a : {1.0, 0.44, 0.63})
                for (double b : {1.0, 0.44, 0.63})
                    QTest::addRow("aspect %.3f, calibrated at %.2f, pressed at %.2f", aspect, a, b)
                        << a << b << aspect;
    }
    // Marks pressed at one shown scale, the body pressed at another: the same film place gives
    // the same x and y within the size of the panel pixels pressed, on upright and turned axes.
    void samePlaceAtEveryScale() {
        QFETCH(double, calibratedAt);
        QFETCH(double, pressedAt);
        QFETCH(double, aspect);
        // A 1440 × 1080 film; the scale bar runs 1000 mm across, marks given as film places.
        const QPointF xAxis(100, 900), yAxis(150, 880), min(200, 950), max(1300, 950);
        const long double barSquareUnits = (1300 - 200) * aspect;
        MeasurementSession session;
        session.setPixelAspect(aspect);
        const QPointF calibrating = scaleFor(calibratedAt, aspect);
        session.setFilmScale(calibrating);
        const auto pixelOf = [&session](QPointF place) { return session.panelPixelOf(place); };
        calibrate(session, {pixelOf(xAxis), pixelOf(yAxis), pixelOf(min), pixelOf(max), "1000"});
        // One panel pixel of either scale, in millimetres.
        const auto pixelMm = [&](QPointF scale) {
            return std::max(scale.x() * aspect, scale.y()) * 1000.0 / double(barSquareUnits);
        };
        const QPointF pressing = scaleFor(pressedAt, aspect);
        const double tolerance = 1.5 * (pixelMm(calibrating) + pixelMm(pressing));
        for (long double angle : {0.0L, 3.5L}) {
            session.setFilmScale(calibrating);
            session.setAxisAngleDegrees(angle);
            for (const QPointF place : {QPointF(700, 200), QPointF(1400, 1000), QPointF(20, 40)}) {
                session.setFilmScale(calibrating);
                const RecordedPoint before = session.measurePress(3, session.panelPixelOf(place));
                session.setFilmScale(pressing);
                const RecordedPoint after = session.measurePress(3, session.panelPixelOf(place));
                QVERIFY2(std::abs(double(before.x - after.x)) < tolerance &&
                             std::abs(double(before.y - after.y)) < tolerance,
                         qPrintable(QStringLiteral("%1, %2 at %3°: %4, %5 against %6, %7")
                                        .arg(place.x())
                                        .arg(place.y())
                                        .arg(double(angle))
                                        .arg(double(before.x))
                                        .arg(double(before.y))
                                        .arg(double(after.x))
                                        .arg(double(after.y))));
                // And as the square geometry gives it: a vertical distance in square units is
                // the same number of film rows, a horizontal one `aspect` times the columns.
                const MeasuredPlace exact = millimetresOf(session.calibration(), place);
                QVERIFY(std::abs(double(exact.x - after.x)) < tolerance);
                QVERIFY(std::abs(double(exact.y - after.y)) < tolerance);
            }
        }
        session.setAxisAngleDegrees(0);
        const MeasuredPlace top = millimetresOf(session.calibration(), QPointF(700, 100));
        const MeasuredPlace bottom = millimetresOf(session.calibration(), QPointF(700, 1000));
        // 900 rows against a bar of 1100 columns: the marks were pressed within a panel pixel.
        const double expected = 900 * 1000.0 / double(barSquareUnits);
        QVERIFY2(std::abs(double(top.y - bottom.y) - expected) < tolerance,
                 qPrintable(QString::number(double(top.y - bottom.y))));
    }

    // A second point of the X axis turns it by the angle in square units.
    void turnedByTheSquareAngle() {
        MeasurementSession session;
        session.setPixelAspect(4.0 / 3.0);
        session.armClick(cmXAxis);
        session.placeCalibrationMark(QPointF(300, 600));
        session.turnXAxisThrough(QPointF(600, 200)); // 400 square units across, 400 up
        QVERIFY(std::abs(double(session.axisAngleDegrees()) - 45) < 1e-12);
        QCOMPARE(session.calibration().turnPoint, std::optional<QPointF>(QPointF(600, 200)));
        session.setAxisAngleDegrees(10);
        QVERIFY(!session.calibration().turnPoint);
    }

    // Another film starts upright; a rate offered for it replaces only a text offered before.
    void anotherFilmResetsTheAngleAndKeepsATypedRate() {
        MeasurementSession session;
        session.armClick(cmXAxis);
        session.placeCalibrationPoint(QPoint(10, 10));
        session.setAxisAngleDegrees(12);
        session.resetForFilm();
        QCOMPARE(double(session.axisAngleDegrees()), 0.0);

        session.offerFpsText(QStringLiteral("30"));
        QCOMPARE(session.fpsText(), QStringLiteral("30"));
        session.setFpsText(QStringLiteral("240"));
        session.offerFpsText(QStringLiteral("25"));
        QCOMPARE(session.fpsText(), QStringLiteral("240"));
        session.setFpsText(QStringLiteral("25"));
        session.offerFpsText(QStringLiteral("50"));
        QCOMPARE(session.fpsText(), QStringLiteral("50"));
    }
};

QTEST_MAIN(TestFilmCalibration)
#include "test_film_calibration.moc"
