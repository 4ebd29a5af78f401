// The fit models on generated data with known parameters and normal noise: the parameters must
// be found within their standard errors as often as honest errors allow, and data a model cannot
// describe must be reported as not converged.
#include "core/fit/FitModel.h"

#include <QtTest>
#include <cmath>
#include <random>

using namespace tavo;

namespace {

struct Truth {
    const char* name;
    FitModel model;
    std::vector<double> parameters; // order: parametersOf, or c0, c1, c2 for the polynomials
    double duration;                // s, from t = 0
    double step;                    // s between points
    double noise;                   // standard deviation of the values
};

const std::vector<Truth>& truths() {
    static const std::vector<Truth> list = {
        {"straight line", FitModel::Line, {15.0, 812.0}, 1.0, 0.04, 3.0},
        {"parabola", FitModel::Parabola, {120.0, 3200.0, -4905.0}, 0.8, 0.04, 3.0},
        {"harmonic", FitModel::Harmonic, {50.0, 1.3, 0.7, 10.0}, 4.0, 0.04, 2.0},
        {"damped oscillation",
         FitModel::DampedOscillation,
         {80.0, 0.25, 1.57, -1.0, -5.0},
         6.0,
         0.04,
         1.5},
        {"exponential approach",
         FitModel::ExponentialApproach,
         {1960.0, 0.2, -150.0},
         1.2,
         0.02,
         20.0},
    };
    return list;
}

double polynomialValue(const std::vector<double>& c, double t) {
    double v = 0.0;
    for (size_t j = c.size(); j-- > 0;)
        v = v * t + c[j];
    return v;
}

std::vector<TimedValue> generated(const Truth& truth, std::mt19937& random) {
    std::normal_distribution<double> noise(0.0, truth.noise);
    std::vector<TimedValue> points;
    for (double t = 0.0; t <= truth.duration + 1e-9; t += truth.step) {
        const bool polynomial = truth.model == FitModel::Line || truth.model == FitModel::Parabola;
        const double exact = polynomial ? polynomialValue(truth.parameters, t)
                                        : ModelValue(truth.model, truth.parameters, t);
        points.push_back({t, exact + noise(random)});
    }
    return points;
}

// The found parameters and errors in the order of the truth.
void found(const FittedCurve& curve, std::vector<double>& values, std::vector<double>& errors) {
    if (curve.polynomial) {
        const int terms = curve.polynomial->degree + 1;
        values.assign(curve.polynomial->coefficients.begin(),
                      curve.polynomial->coefficients.begin() + terms);
        errors.assign(curve.polynomial->standardErrors.begin(),
                      curve.polynomial->standardErrors.begin() + terms);
    } else {
        values = curve.values;
        errors = curve.errors;
    }
}

// How far a found parameter lies from the truth; a phase is compared modulo a turn.
double offset(const Truth& truth, size_t i, double value) {
    const double d = value - truth.parameters[i];
    const bool phase = (truth.model == FitModel::Harmonic && i == 2) ||
                       (truth.model == FitModel::DampedOscillation && i == 3);
    return phase ? std::remainder(d, 2 * M_PI) : d;
}

} // namespace

class ModelFitsTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheTruthWithHonestErrors_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < truths().size(); ++i)
            QTest::newRow(truths()[i].name) << int(i);
    }
    // Within 3 standard errors in each of the first 10 runs; within 1 standard error in
    // 55–80 % of all parameter-runs of 100 (68 % for honest errors).
    void findsTheTruthWithHonestErrors() {
        QFETCH(int, index);
        const Truth& truth = truths()[size_t(index)];
        int withinOne = 0, parameterRuns = 0;
        for (int run = 0; run < 100; ++run) {
            std::mt19937 random{uint32_t(1000 + run)};
            const FittedCurve curve = FitCurve(generated(truth, random), truth.model);
            QVERIFY2(curve.converged(), qPrintable(QStringLiteral("run %1").arg(run)));
            std::vector<double> values, errors;
            found(curve, values, errors);
            QCOMPARE(values.size(), truth.parameters.size());
            for (size_t i = 0; i < values.size(); ++i) {
                const double d = std::fabs(offset(truth, i, values[i]));
                QVERIFY(errors[i] > 0);
                if (run < 10)
                    QVERIFY2(d <= 3 * errors[i],
                             qPrintable(QStringLiteral("run %1, parameter %2: %3 ± %4, truth %5")
                                            .arg(run)
                                            .arg(i)
                                            .arg(values[i])
                                            .arg(errors[i])
                                            .arg(truth.parameters[i])));
                withinOne += d <= errors[i];
                ++parameterRuns;
            }
        }
        const double share = double(withinOne) / parameterRuns;
        qInfo("%s: %.1f %% of parameter-runs within one standard error", truth.name, 100 * share);
        QVERIFY(share >= 0.55);
        QVERIFY(share <= 0.80);
    }

    // Data sets a model cannot describe, over 10 seeds each: no change at all, a jump, an
    // oscillation for an approach, pure noise.
    void reportsWhatItCannotFit_data() {
        QTest::addColumn<FitModel>("model");
        QTest::addColumn<QString>("shape");
        const std::pair<FitModel, const char*> cases[] = {
            {FitModel::Harmonic, "constant"},
            {FitModel::DampedOscillation, "constant"},
            {FitModel::DampedOscillation, "step"},
            {FitModel::ExponentialApproach, "constant"},
            {FitModel::ExponentialApproach, "step"},
            {FitModel::ExponentialApproach, "sine"},
            {FitModel::Harmonic, "noise"},
            {FitModel::DampedOscillation, "noise"},
            {FitModel::ExponentialApproach, "noise"},
        };
        for (const auto& [model, shape] : cases)
            QTest::addRow("model %d, %s", int(model), shape) << model << QString::fromLatin1(shape);
    }
    void reportsWhatItCannotFit() {
        QFETCH(FitModel, model);
        QFETCH(QString, shape);
        for (int seed = 0; seed < 10; ++seed) {
            std::mt19937 random{uint32_t(seed)};
            std::normal_distribution<double> noise(0.0, 0.1);
            std::vector<TimedValue> points;
            for (int i = 0; i < 100; ++i) {
                const double t = i * 0.04;
                double v = 7.0;
                if (shape == QLatin1String("step"))
                    v = (i < 50 ? 0.0 : 10.0) + noise(random);
                else if (shape == QLatin1String("sine"))
                    v = 10 * std::sin(2 * M_PI * t / 0.8) + noise(random);
                else if (shape == QLatin1String("noise"))
                    v += noise(random);
                points.push_back({t, v});
            }
            const FittedCurve curve = FitCurve(points, model);
            QVERIFY2(!curve.converged(), qPrintable(QStringLiteral("seed %1").arg(seed)));
            QVERIFY(curve.outcome != FitOutcome::TooFewPoints);
        }
    }

    // Noise about a constant, short and long, has no curve in it: a sine, a damped sine or an
    // approach found in it by chance is no fit. A wave clearly above the noise is one.
    void noiseIsNoCurve_data() {
        QTest::addColumn<FitModel>("model");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("amplitude"); // of a sine of period 0.8 s under the noise
        QTest::addColumn<bool>("curve");
        for (FitModel model :
             {FitModel::Harmonic, FitModel::DampedOscillation, FitModel::ExponentialApproach})
            for (int count : {20, 300, 2000})
                QTest::addRow("model %d, %d points of noise", int(model), count)
                    << model << count << 0.0 << false;
        // A clear wave in strong noise: its start values (from zero crossings) still hold.
        QTest::addRow("a wave five times the noise") << FitModel::Harmonic << 100 << 5.0 << true;
    }
    void noiseIsNoCurve() {
        QFETCH(FitModel, model);
        QFETCH(int, count);
        QFETCH(double, amplitude);
        QFETCH(bool, curve);
        for (int seed = 0; seed < 10; ++seed) {
            std::mt19937 random{uint32_t(500 + seed)};
            std::normal_distribution<double> noise(0.0, 1.0);
            std::vector<TimedValue> points;
            for (int i = 0; i < count; ++i) {
                const double t = i * 0.04;
                points.push_back(
                    {t, 7.0 + amplitude * std::sin(2 * M_PI * t / 0.8) + noise(random)});
            }
            const FittedCurve fitted = FitCurve(points, model);
            QVERIFY2(fitted.converged() == curve,
                     qPrintable(
                         QStringLiteral("seed %1: outcome %2").arg(seed).arg(int(fitted.outcome))));
            QVERIFY(fitted.outcome != FitOutcome::TooFewPoints);
        }
    }

    void tooFewPoints() {
        const std::vector<TimedValue> four{{0, 1}, {0.1, 2}, {0.2, 1}, {0.3, 0}};
        QCOMPARE(FitCurve(four, FitModel::Harmonic).outcome, FitOutcome::TooFewPoints);
        QCOMPARE(FitCurve(four, FitModel::DampedOscillation).outcome, FitOutcome::TooFewPoints);
        const std::vector<TimedValue> sameTime{{0, 1}, {0, 2}, {0, 3}, {0.1, 2}};
        QCOMPARE(FitCurve(sameTime, FitModel::ExponentialApproach).outcome,
                 FitOutcome::TooFewPoints);
    }
};

QTEST_GUILESS_MAIN(ModelFitsTest)
#include "test_model_fits.moc"
