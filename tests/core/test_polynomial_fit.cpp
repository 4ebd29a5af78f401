/*
 * Checks least-squares fits of lines and parabolas over time, and the slopes taken from
 * neighbouring points. Curves with known coefficients are sampled at chosen times, fitted, and
 * compared with what went in, first without noise and then over thousands of noisy repeats.
 * Further cases pin down which inputs must give no fit at all and how points out of order or at
 * the same time are handled. Qt Test runs a slot once for each row of the slot named like it with
 * _data added.
 */
#include "core/PolynomialFit.h"

#include <QVector>
#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

using namespace tavo;

namespace {

// Coefficients stand in rising powers of t, and the points keep the order of the times given. A
// line is a parabola whose c[2] is 0.
std::vector<TimedValue> sample(const QVector<double>& times, const std::array<double, 3>& c) {
    std::vector<TimedValue> points;
    for (double t : times)
        points.push_back({t, c[0] + c[1] * t + c[2] * t * t});
    return points;
}

// Each time is computed from its index, so rounding does not add up over the steps: frames(21,
// -0.4, 0.04) runs from -0.4 to about 0.4.
QVector<double> frames(int count, double first, double step) {
    QVector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(first + i * step);
    return times;
}

// The allowance is absolute near 0 and relative for large values: a tolerance of 1e-9 permits 1e-9
// around 0 but about 4.9e-6 around -4905. A NaN fails, because the comparison is then false.
bool near(double actual, double expected, double tolerance) {
    return std::fabs(actual - expected) <= tolerance * (1.0 + std::fabs(expected));
}

struct Spread {
    double sum = 0, squares = 0;
    int count = 0;
    void add(double v) {
        sum += v;
        squares += v * v;
        ++count;
    }
    double mean() const { return sum / count; }
    // Sample deviation from running sums, which needs at least two values. For 1, 2, 3 it is
    // sqrt((14 - 36 / 3) / 2) = 1.
    double deviation() const { return std::sqrt((squares - sum * sum / count) / (count - 1)); }
};

} // namespace

class PolynomialFitTest : public QObject {
    Q_OBJECT

private slots:
    void exactDataGivesExactCoefficients_data() {
        QTest::addColumn<int>("degree");
        QTest::addColumn<QVector<double>>("times");
        // Rows for a line also need three coefficients, since the test reads indices 0 to 2
        // whatever the degree.
        QTest::addColumn<QVector<double>>("coefficients");
        const QVector<double> throwCurve{120.5, 3201.55, -4905.0};
        QTest::newRow("throw, 25 fps") << 2 << frames(21, 0.0, 0.04) << throwCurve;
        QTest::newRow("throw, t = 0 in the middle") << 2 << frames(21, -0.4, 0.04) << throwCurve;
        // As many points as coefficients: nothing is left over to estimate an error from, so
        // hasStandardErrors must be false here.
        QTest::newRow("three points") << 2 << QVector<double>{0.0, 0.04, 0.08} << throwCurve;
        // The earliest and latest times are not at the ends of the list, so firstT and lastT must
        // come from comparing times, 0.0 and 1.7.
        QTest::newRow("uneven, out of order")
            << 2 << QVector<double>{0.3, 0.0, 0.5, 0.04, 0.21, 1.7} << throwCurve;
        QTest::newRow("parabola that is a line")
            << 2 << frames(10, 0.0, 0.04) << QVector<double>{-3.0, 250.0, 0.0};
        QTest::newRow("line") << 1 << frames(12, -0.2, 0.04) << QVector<double>{15.2, 812.34, 0};
        QTest::newRow("line, 120 fps")
            << 1 << frames(300, 0.0, 1.0 / 120) << QVector<double>{-512.0, -95.5, 0};
    }
    void exactDataGivesExactCoefficients() {
        QFETCH(int, degree);
        QFETCH(QVector<double>, times);
        QFETCH(QVector<double>, coefficients);
        const std::array<double, 3> c{coefficients[0], coefficients[1], coefficients[2]};
        const std::optional<PolynomialFit> fit = FitPolynomial(sample(times, c), degree);
        QVERIFY(fit);
        QCOMPARE(fit->degree, degree);
        QCOMPARE(fit->pointCount, int(times.size()));
        // For a line this also requires the unused coefficient of t² to be 0.
        for (int j = 0; j < 3; ++j)
            QVERIFY2(near(fit->coefficients[size_t(j)], c[size_t(j)], 1e-9),
                     qPrintable(
                         QStringLiteral("c%1 = %2").arg(j).arg(fit->coefficients[j], 0, 'g', 17)));
        QCOMPARE(fit->hasStandardErrors, int(times.size()) > degree + 1);
        // This holds for the three-point row too: its standard errors must be small numbers, not
        // NaN, even though the flag is false.
        for (int j = 0; j <= degree; ++j)
            QVERIFY(fit->standardErrors[size_t(j)] < 1e-6);
        QVERIFY(fit->residualStandardDeviation < 1e-9);
        QCOMPARE(fit->firstT, *std::min_element(times.begin(), times.end()));
        QCOMPARE(fit->lastT, *std::max_element(times.begin(), times.end()));
    }

    // A recording far from t = 0 (a film whose t = 0 lies hours away) keeps its curvature: the
    // plain powers of t would cancel to nothing in the sums, the centred ones do not.
    void timesFarFromZeroKeepTheCurvature() {
        const double offset = 3600.0;
        std::vector<TimedValue> points;
        for (int i = 0; i < 25; ++i) {
            const double u = i * 0.04;
            // Written in u, the curve has the same t² coefficient as in t, but its constant term
            // in t is about -6.4e10. Doubles of that size lie about 7.6e-6 apart, coarser than the
            // 1e-6 asked of valueAt below.
            points.push_back({offset + u, 120.5 + 800.0 * u - 4905.0 * u * u});
        }
        const std::optional<PolynomialFit> fit = FitParabola(points);
        QVERIFY(fit);
        QVERIFY2(near(fit->coefficients[2], -4905.0, 1e-6),
                 qPrintable(QString::number(fit->coefficients[2], 'g', 17)));
        for (const TimedValue& p : points)
            QVERIFY2(std::fabs(fit->valueAt(p.t) - p.value) < 1e-6,
                     qPrintable(QString::number(fit->valueAt(p.t) - p.value)));
    }

    // With normal noise of known size on every point, the standard errors the fit reports must
    // match how far the coefficients really scatter from one noisy recording to the next.
    void standardErrorsMatchTheScatterOfTheCoefficients_data() {
        QTest::addColumn<int>("degree");
        QTest::addColumn<double>("noise");
        QTest::newRow("parabola, 0.5 mm") << 2 << 0.5;
        QTest::newRow("parabola, 4 mm") << 2 << 4.0;
        QTest::newRow("line, 2 mm") << 1 << 2.0;
    }
    void standardErrorsMatchTheScatterOfTheCoefficients() {
        QFETCH(int, degree);
        QFETCH(double, noise);
        const std::array<double, 3> truth{120.5, 3201.55, degree == 2 ? -4905.0 : 0.0};
        const QVector<double> times = frames(30, 0.2, 0.04);
        // The fixed seed makes runs repeatable, but the standard leaves the algorithm of
        // normal_distribution open, so another library may draw other noise. The limits below must
        // leave room for that.
        std::mt19937 generator(20240611);
        std::normal_distribution<double> normal(0.0, noise);
        std::array<Spread, 3> coefficient, reported;
        Spread deviation;
        // A scatter estimated from n trials is itself uncertain by about 1 / sqrt(2n), here 1.3 %,
        // which the 5 % limit below has to cover.
        const int trials = 3000;
        for (int trial = 0; trial < trials; ++trial) {
            std::vector<TimedValue> points = sample(times, truth);
            for (TimedValue& p : points)
                p.value += normal(generator);
            const std::optional<PolynomialFit> fit = FitPolynomial(points, degree);
            QVERIFY(fit && fit->hasStandardErrors);
            for (int j = 0; j <= degree; ++j) {
                coefficient[size_t(j)].add(fit->coefficients[size_t(j)]);
                reported[size_t(j)].add(fit->standardErrors[size_t(j)]);
            }
            deviation.add(fit->residualStandardDeviation);
        }
        // Tight enough to tell the divisors apart: for a parabola through 30 points, dividing the
        // squared residuals by 30 instead of 27 would come out about 5 % low.
        QVERIFY2(std::fabs(deviation.mean() / noise - 1.0) < 0.03,
                 qPrintable(QString::number(deviation.mean())));
        // Stops at the degree, because for a line the third Spread is empty and its mean would be
        // 0 / 0.
        for (int j = 0; j <= degree; ++j) {
            const Spread& c = coefficient[size_t(j)];
            const double scatter = c.deviation();
            const double claimed = reported[size_t(j)].mean();
            QVERIFY2(std::fabs(claimed / scatter - 1.0) < 0.05,
                     qPrintable(QStringLiteral("c%1: reported %2, scatter %3")
                                    .arg(j)
                                    .arg(claimed)
                                    .arg(scatter)));
            // The mean of 3000 fits scatters by scatter / sqrt(3000), so four times that is about
            // 7 % of one fit's scatter.
            QVERIFY(std::fabs(c.mean() - truth[size_t(j)]) < 4 * scatter / std::sqrt(trials));
        }
    }

    void degenerateInputsGiveNoFit_data() {
        QTest::addColumn<QVector<double>>("times");
        QTest::addColumn<QVector<double>>("values");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("no points") << QVector<double>{} << QVector<double>{};
        QTest::newRow("one point") << QVector<double>{0.0} << QVector<double>{1.0};
        // Two points would fix a line exactly, yet FitLine must refuse them as well.
        QTest::newRow("two points") << QVector<double>{0.0, 0.04} << QVector<double>{1.0, 2.0};
        QTest::newRow("all at one t")
            << QVector<double>{0.4, 0.4, 0.4, 0.4} << QVector<double>{1.0, 2.0, 3.0, 4.0};
        // Four different times remain, enough for a parabola, so the repeated time alone has to
        // rule out the fit.
        QTest::newRow("two at one t") << QVector<double>{0.0, 0.04, 0.08, 0.04, 0.12}
                                      << QVector<double>{1.0, 2.0, 3.0, 2.5, 4.0};
        QTest::newRow("value not a number")
            << QVector<double>{0.0, 0.04, 0.08, 0.12} << QVector<double>{1.0, nan, 3.0, 4.0};
        QTest::newRow("infinite value")
            << QVector<double>{0.0, 0.04, 0.08, 0.12} << QVector<double>{1.0, 2.0, -inf, 4.0};
        QTest::newRow("infinite time")
            << QVector<double>{0.0, 0.04, inf, 0.12} << QVector<double>{1.0, 2.0, 3.0, 4.0};
    }
    void degenerateInputsGiveNoFit() {
        QFETCH(QVector<double>, times);
        QFETCH(QVector<double>, values);
        std::vector<TimedValue> points;
        for (qsizetype i = 0; i < times.size(); ++i)
            points.push_back({times[i], values[i]});
        QVERIFY(!FitLine(points));
        QVERIFY(!FitParabola(points));
    }

    void centralDifferences() {
        // A parabola sampled evenly: the central difference is exactly its slope at the middle.
        std::vector<TimedValue> points = sample(frames(6, 0.0, 0.04), {120.5, 3201.55, -4905.0});
        // Puts t = 0.16 before t = 0.04; the times checked below rise evenly, so the function has
        // to order the points itself.
        std::swap(points[1], points[4]);
        const std::vector<TimedValue> v = CentralDifferences(points);
        // The first and last points have a neighbour on one side only and drop out, leaving four
        // of six.
        QCOMPARE(v.size(), size_t(4));
        for (size_t i = 0; i < v.size(); ++i) {
            QCOMPARE(v[i].t, 0.04 * double(i + 1));
            QVERIFY(near(v[i].value, 3201.55 - 2 * 4905.0 * v[i].t, 1e-12));
        }
        QVERIFY(CentralDifferences({{0.0, 1.0}, {0.04, 2.0}}).empty());
        // Neighbours at one t give no velocity for the point between them.
        const std::vector<TimedValue> same =
            CentralDifferences({{0.0, 0.0}, {0.0, 5.0}, {0.0, 7.0}, {0.08, 8.0}});
        // The point with value 5 has both neighbours at t = 0 and is dropped. The one with value 7
        // gets (8 - 5) / (0.08 - 0), which relies on points at equal t keeping their given order.
        QCOMPARE(same.size(), size_t(1));
        QCOMPARE(same[0].t, 0.0);
        QCOMPARE(same[0].value, 3.0 / 0.08);
    }
};

// Runs the slots without creating an application object. The moc output is included below because
// the Q_OBJECT class is declared in a source file, not a header.
QTEST_APPLESS_MAIN(PolynomialFitTest)
#include "test_polynomial_fit.moc"
