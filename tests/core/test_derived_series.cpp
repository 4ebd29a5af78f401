// Velocities, accelerations, energies and the angle about a pivot, derived from a body's samples;
// the samples taken from the session's film places.
#include "core/DerivedSeries.h"
#include "core/MeasurementSession.h"
#include "core/MotionSamples.h"

#include <QtTest>
#include <cmath>

using namespace tavo;

namespace {

constexpr double kG = 9810.0; // mm/s²

// A throw: x = 100 + 200 t + 150 t², y = 300 t − g t² / 2, at the given times.
std::vector<BodySample> thrown(const std::vector<double>& times) {
    std::vector<BodySample> samples;
    int frame = 0;
    for (double t : times)
        samples.push_back({frame++, t, 100 + 200 * t + 150 * t * t, 300 * t - kG * t * t / 2});
    return samples;
}

} // namespace

class TestDerivedSeries : public QObject {
    Q_OBJECT

private slots:
    void velocitiesAndAccelerations() {
        // Even steps, out of order: central differences are exact for a parabola.
        const MotionSeries even = DeriveMotion(thrown({0.08, 0.0, 0.04, 0.12, 0.16}));
        QCOMPARE(even.vx.size(), size_t(3));
        for (size_t i = 0; i < even.vx.size(); ++i) {
            const double t = even.vx[i].t;
            QCOMPARE(t, 0.04 * double(i + 1));
            QVERIFY(std::fabs(even.vx[i].value - (200 + 300 * t)) < 1e-9);
            QVERIFY(std::fabs(even.vy[i].value - (300 - kG * t)) < 1e-9);
            QVERIFY(std::fabs(even.speed[i].value - std::hypot(200 + 300 * t, 300 - kG * t)) <
                    1e-9);
        }
        // The second difference stays exact over uneven steps; a repeated time gives nothing.
        const MotionSeries uneven = DeriveMotion(thrown({0.0, 0.03, 0.08, 0.08, 0.1, 0.17}));
        QCOMPARE(uneven.ax.size(), size_t(2));
        for (const TimedValue& a : uneven.ax)
            QVERIFY(std::fabs(a.value - 300) < 1e-6);
        for (const TimedValue& a : uneven.ay)
            QVERIFY(std::fabs(a.value + kG) < 1e-6);
        QVERIFY(DeriveMotion(thrown({0.0, 0.04})).vx.empty());
    }

    void energiesOfAFreeFallAddUp() {
        // Dropped from rest at y = 0: E_kin + E_pot stays 0; 200 g.
        std::vector<BodySample> samples;
        for (int i = 0; i <= 10; ++i) {
            const double t = 0.04 * i;
            samples.push_back({i, t, 50.0, -kG * t * t / 2});
        }
        const EnergySeries e = DeriveEnergies(samples, 200.0, 9.81);
        QCOMPARE(e.potential.size(), size_t(11));
        QCOMPARE(e.kinetic.size(), size_t(9));
        QCOMPARE(e.total.size(), size_t(9));
        for (size_t i = 0; i < e.total.size(); ++i)
            QVERIFY(std::fabs(e.total[i].value) < 1e-12);
        // At t = 0.4 s: E_pot = m g y = 0.2 kg · 9.81 m/s² · (−0.7848 m).
        QVERIFY(std::fabs(e.potential.back().value - 0.2 * 9.81 * -0.7848) < 1e-12);
        // E_kin = m v² / 2 with v = 9.81 m/s · 0.2 s at the fifth sample.
        QCOMPARE(e.kinetic[4].t, 0.2);
        QVERIFY(std::fabs(e.kinetic[4].value - 0.2 * std::pow(9.81 * 0.2, 2) / 2) < 1e-12);
        // A typed g: the potential energy follows it.
        const EnergySeries moon = DeriveEnergies(samples, 200.0, 1.62);
        QVERIFY(std::fabs(moon.potential.back().value - 0.2 * 1.62 * -0.7848) < 1e-12);
    }

    void anglesAboutAPivot() {
        const double r = 500;
        const double s30 = r * std::sin(M_PI / 6), c30 = r * std::cos(M_PI / 6);
        // The pivot at (0, 500): straight down, 30° towards +x and −x, level, straight up.
        const std::vector<BodySample> samples = {
            {0, 0.0, 0, 0},   {1, 0.1, s30, 500 - c30}, {2, 0.2, -s30, 500 - c30},
            {3, 0.3, r, 500}, {4, 0.4, 0, 1000},        {5, 0.5, 0, 500}};
        const PivotSeries p = DeriveAngles(samples, 0.0, 500.0);
        const double degrees[] = {0, 30, -30, 90, 180};
        QCOMPARE(p.angle.size(), size_t(5)); // none on the pivot itself
        for (size_t i = 0; i < 5; ++i) {
            QVERIFY2(std::fabs(p.angle[i].value - degrees[i]) < 1e-9,
                     qPrintable(QString::number(p.angle[i].value)));
            QVERIFY(std::fabs(p.radius[i].value - r) < 1e-9);
        }
    }

    // The samples come from the film places in the session's calibration, on turned axes too;
    // a second point of the body on one picture stands for the first.
    void samplesFromFilmPlaces() {
        MeasurementSession session;
        const std::pair<ClickModeValue, QPoint> presses[] = {
            {cmXAxis, {0, 300}}, {cmYAxis, {100, 0}}, {cmMin, {100, 100}}, {cmMax, {400, 100}}};
        for (const auto& [mode, pixel] : presses) {
            session.armClick(mode);
            session.placeCalibrationPoint(pixel);
        }
        session.setT0Frame(0);
        session.setDistanceText(QStringLiteral("600")); // 2 mm per film pixel
        session.ComputeScale();
        session.startRecording();
        session.setAxisAngleDegrees(90); // +x up the picture, +y to the left
        session.appendPoint(session.measurePlace(2, QPointF(100.5, 280.5)));
        session.appendPoint(session.measurePlace(1, QPointF(110.5, 300.5)));
        session.appendPoint(session.measurePlace(2, QPointF(100.5, 290.25)));
        const std::vector<BodySample> samples = SamplesOfBody(session, 0);
        QCOMPARE(samples.size(), size_t(2));
        QCOMPARE(samples[0].frame, 1);
        QCOMPARE(samples[0].t, 0.04);
        // x counts up the picture from the Y-axis mark (film y 0.5), y to the left from the
        // X-axis mark (film x 0.5).
        QVERIFY(std::fabs(samples[0].x + 600.0) < 1e-9);
        QVERIFY(std::fabs(samples[0].y + 220.0) < 1e-9);
        QVERIFY(std::fabs(samples[1].x + 579.5) < 1e-9);
        QVERIFY(std::fabs(samples[1].y + 200.0) < 1e-9);
        QVERIFY(SamplesOfBody(session, 1).empty());
    }
};

QTEST_GUILESS_MAIN(TestDerivedSeries)
#include "test_derived_series.moc"
