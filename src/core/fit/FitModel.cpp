#include "core/fit/FitModel.h"

#include "core/fit/CentredModel.h"
#include "core/fit/LeastSquares.h"
#include "core/fit/StartEstimates.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <set>
#include <unsupported/Eigen/SpecialFunctions>

namespace tavo {

namespace {

using fit::CentredPoint;

// A curve is shown only when noise alone would fit as well in fewer than one of this many
// measurements.
constexpr double kNoiseChance = 1e-3;

// An angle in (−π, π].
double wrapped(double angle) {
    angle = std::remainder(angle, 2 * M_PI);
    return angle <= -M_PI ? angle + 2 * M_PI : angle;
}

// The centred parameters turned so that amplitude and period are positive; `covariance` is
// turned with them (each such turn changes only signs of rows and columns).
void normalise(FitModel model, std::vector<double>& q, Eigen::MatrixXd& covariance) {
    if (model != FitModel::Harmonic && model != FitModel::DampedOscillation)
        return;
    const int a = 0;
    const int period = model == FitModel::Harmonic ? 1 : 2;
    const int phase = period + 1;
    Eigen::VectorXd signs = Eigen::VectorXd::Ones(Eigen::Index(q.size()));
    // sin(−x + φ) = sin(x − φ + π)
    if (q[size_t(period)] < 0) {
        q[size_t(period)] = -q[size_t(period)];
        q[size_t(phase)] = M_PI - q[size_t(phase)];
        signs(period) = -signs(period);
        signs(phase) = -signs(phase);
    }
    // −A·sin(x) = A·sin(x + π)
    if (q[size_t(a)] < 0) {
        q[size_t(a)] = -q[size_t(a)];
        q[size_t(phase)] += M_PI;
        signs(a) = -signs(a);
    }
    covariance = signs.asDiagonal() * covariance * signs.asDiagonal();
}

// The parameters at t = 0 from the centred ones at tRef, and the derivatives of the first by
// the second (for carrying the covariance over).
std::vector<double> atTimeZero(FitModel model, const std::vector<double>& q, double tRef,
                               Eigen::MatrixXd& derivatives) {
    const Eigen::Index n = Eigen::Index(q.size());
    derivatives = Eigen::MatrixXd::Identity(n, n);
    std::vector<double> p = q;
    switch (model) {
    case FitModel::Harmonic:
    case FitModel::DampedOscillation: {
        const int period = model == FitModel::Harmonic ? 1 : 2;
        const int phase = period + 1;
        const double t = q[size_t(period)];
        // sin(2π(t − tRef)/T + φ') = sin(2πt/T + φ' − 2π·tRef/T)
        p[size_t(phase)] = wrapped(q[size_t(phase)] - 2 * M_PI * tRef / t);
        derivatives(phase, period) = 2 * M_PI * tRef / (t * t);
        if (model == FitModel::DampedOscillation) {
            // A'·e^(−δ(t − tRef)) = A'·e^(δ·tRef)·e^(−δt)
            const double grow = std::exp(q[1] * tRef);
            p[0] = q[0] * grow;
            derivatives(0, 0) = grow;
            derivatives(0, 1) = q[0] * tRef * grow;
        }
        break;
    }
    case FitModel::ExponentialApproach: {
        // q∞ + (qRef − q∞)·e^(−(t − tRef)/τ) = q∞·(1 − E) + q₀·E with E = e^(−t/τ)
        const double final = q[0], tau = q[1], atRef = q[2];
        const double back = std::exp(tRef / tau);
        p[2] = final + (atRef - final) * back;
        derivatives(2, 0) = 1 - back;
        derivatives(2, 1) = -(atRef - final) * back * tRef / (tau * tau);
        derivatives(2, 2) = back;
        break;
    }
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return p;
}

// How likely it is that points without any such curve in them, only noise about a constant,
// are fitted at least this well: the F-test of the model against the constant, with `squares`
// left by the model and `aboutMean` by the constant. An oscillation's period is searched over
// the whole range the points can show (from two point intervals to twice their time), which
// gives noise about n/2 independent chances; the chance of any of them is counted.
double chanceOfNoise(FitModel model, int n, int parameters, double squares, double aboutMean) {
    const double d1 = parameters - 1, d2 = n - parameters;
    if (!(squares > 0))
        return 0.0;
    const double f = ((aboutMean - squares) / d1) / (squares / d2);
    if (!(f > 0))
        return 1.0;
    // P(F ≥ f) for F with (d1, d2) degrees of freedom.
    const double single = Eigen::numext::betainc(d2 / 2, d1 / 2, d2 / (d2 + d1 * f));
    const double chances =
        model == FitModel::Harmonic || model == FitModel::DampedOscillation ? n / 2.0 : 1.0;
    return -std::expm1(chances * std::log1p(-std::min(single, 1.0)));
}

bool usable(const std::vector<TimedValue>& points, int parameters) {
    std::set<double> times;
    for (const TimedValue& p : points) {
        if (!std::isfinite(p.t) || !std::isfinite(p.value))
            return false;
        times.insert(p.t);
    }
    return int(times.size()) > parameters;
}

void fitNonlinear(std::vector<TimedValue> points, FittedCurve& curve) {
    const FitModel model = curve.model;
    const int count = fit::parameterCount(model);
    if (!usable(points, count))
        return;
    std::sort(points.begin(), points.end(),
              [](const TimedValue& a, const TimedValue& b) { return a.t < b.t; });
    curve.outcome = FitOutcome::NotConverged;

    // An oscillation is centred on the middle of its times, an approach on its first time,
    // where its exponential is largest.
    double tRef = points.front().t;
    if (model != FitModel::ExponentialApproach) {
        tRef = 0.0;
        for (const TimedValue& p : points)
            tRef += p.t;
        tRef /= double(points.size());
    }
    std::vector<CentredPoint> centred;
    centred.reserve(points.size());
    for (const TimedValue& p : points)
        centred.push_back({p.t - tRef, p.value});

    const std::vector<double> start = fit::startEstimate(model, centred);
    if (start.empty())
        return;
    fit::SolverResult solved = fit::solveLeastSquares(model, centred, start);
    if (!solved.converged)
        return;
    curve.residualStandardDeviation =
        std::sqrt(solved.squares / double(int(points.size()) - count));

    double mean = 0.0;
    for (const TimedValue& p : points)
        mean += p.value;
    mean /= double(points.size());
    double aboutMean = 0.0;
    for (const TimedValue& p : points)
        aboutMean += (p.value - mean) * (p.value - mean);
    if (solved.squares / double(int(points.size()) - count) >=
            aboutMean / double(points.size() - 1) ||
        chanceOfNoise(model, int(points.size()), count, solved.squares, aboutMean) > kNoiseChance) {
        curve.outcome = FitOutcome::NoBetterThanConstant;
        return;
    }

    Eigen::MatrixXd covariance = Eigen::MatrixXd::Constant(count, count, NAN);
    if (!solved.covariance.empty())
        covariance = Eigen::Map<const Eigen::MatrixXd>(solved.covariance.data(), count, count);
    normalise(model, solved.values, covariance);
    Eigen::MatrixXd derivatives;
    curve.values = atTimeZero(model, solved.values, tRef, derivatives);
    const Eigen::MatrixXd carried = derivatives * covariance * derivatives.transpose();
    curve.errors.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        curve.errors[size_t(i)] = std::sqrt(carried(i, i));

    const std::vector<ParameterInfo>& infos = parametersOf(model);
    for (int i = 0; i < count; ++i) {
        const double value = curve.values[size_t(i)], error = curve.errors[size_t(i)];
        if (!std::isfinite(value)) {
            curve.outcome = FitOutcome::NotConverged;
            return;
        }
        if (!std::isfinite(error) || (infos[size_t(i)].essential && error > std::fabs(value))) {
            curve.outcome = FitOutcome::UncertainParameter;
            return;
        }
    }
    curve.outcome = FitOutcome::Converged;
}

} // namespace

const std::vector<ParameterInfo>& parametersOf(FitModel model) {
    static const std::vector<ParameterInfo> none;
    static const std::vector<ParameterInfo> harmonic = {
        {QStringLiteral("A"), ParameterUnit::Series, true},
        {QStringLiteral("T"), ParameterUnit::Seconds, true},
        {QStringLiteral("φ₀"), ParameterUnit::Radians, false},
        {QStringLiteral("c"), ParameterUnit::Series, false}};
    static const std::vector<ParameterInfo> damped = {
        {QStringLiteral("A"), ParameterUnit::Series, true},
        {QStringLiteral("δ"), ParameterUnit::PerSecond, true},
        {QStringLiteral("T"), ParameterUnit::Seconds, true},
        {QStringLiteral("φ₀"), ParameterUnit::Radians, false},
        {QStringLiteral("c"), ParameterUnit::Series, false}};
    static const std::vector<ParameterInfo> approach = {
        {QStringLiteral("∞"), ParameterUnit::Series, false},
        {QStringLiteral("τ"), ParameterUnit::Seconds, true},
        {QStringLiteral("₀"), ParameterUnit::Series, false}};
    switch (model) {
    case FitModel::Harmonic:
        return harmonic;
    case FitModel::DampedOscillation:
        return damped;
    case FitModel::ExponentialApproach:
        return approach;
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return none;
}

double ModelValue(FitModel model, const std::vector<double>& p, double t) {
    switch (model) {
    case FitModel::Harmonic:
        return p[0] * std::sin(2 * M_PI * t / p[1] + p[2]) + p[3];
    case FitModel::DampedOscillation:
        return p[0] * std::exp(-p[1] * t) * std::sin(2 * M_PI * t / p[2] + p[3]) + p[4];
    case FitModel::ExponentialApproach: {
        const double e = std::exp(-t / p[1]);
        return p[0] * (1 - e) + p[2] * e;
    }
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return 0.0;
}

double FittedCurve::valueAt(double t) const {
    if (polynomial)
        return polynomial->valueAt(t);
    return ModelValue(model, values, t);
}

FittedCurve FitCurve(const std::vector<TimedValue>& points, FitModel model) {
    FittedCurve curve;
    curve.model = model;
    curve.pointCount = int(points.size());
    if (!points.empty()) {
        const auto [first, last] =
            std::minmax_element(points.begin(), points.end(),
                                [](const TimedValue& a, const TimedValue& b) { return a.t < b.t; });
        curve.firstT = first->t;
        curve.lastT = last->t;
    }
    if (model == FitModel::Line || model == FitModel::Parabola) {
        curve.polynomial = FitPolynomial(points, model == FitModel::Line ? 1 : 2);
        if (curve.polynomial) {
            curve.outcome = FitOutcome::Converged;
            curve.residualStandardDeviation = curve.polynomial->residualStandardDeviation;
        }
        return curve;
    }
    fitNonlinear(points, curve);
    return curve;
}

} // namespace tavo
