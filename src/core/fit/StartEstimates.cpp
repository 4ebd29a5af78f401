/*
 * Finds the parameters a nonlinear fit starts from, in centred time. With its period and damping
 * fixed an oscillation is linear in the rest, and so is an approach with its time constant fixed,
 * so those few are settled first and linearFit() supplies the others. The points must be in order
 * of u: their ends are taken as the time covered, and halves are split by index. A linear fit that
 * fails leaves infinite squares, and where nothing usable is found the result is an empty vector.
 */
#include "core/fit/StartEstimates.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavo::fit {

namespace {

// The least-squares coefficients of value ≈ Σ k_j·column_j(u), and the sum of squares left.
struct LinearFit {
    // Unset while `squares` is infinite; test that before reading a coefficient.
    Eigen::VectorXd k;
    // Infinity lets a failed fit lose every `<` comparison in the scans.
    double squares = std::numeric_limits<double>::infinity();
};

// `rowAt(u, row)` must fill all `Columns` entries, as the row is reused from point to point.
template <int Columns, typename RowAt>
LinearFit linearFit(const std::vector<CentredPoint>& points, RowAt rowAt) {
    // The normal equations: only start values are made here, and their condition is that of
    // columns of a similar size.
    using Square = Eigen::Matrix<double, Columns, Columns>;
    using Column = Eigen::Matrix<double, Columns, 1>;
    Square gram = Square::Zero();
    Column right = Column::Zero();
    double valueSquares = 0.0;
    Column row;
    for (const CentredPoint& p : points) {
        rowAt(p.u, row.data());
        gram.noalias() += row * row.transpose();
        right += row * p.value;
        valueSquares += p.value * p.value;
    }
    LinearFit fit;
    const Eigen::LDLT<Square> ldlt(gram);
    // The smallest pivot is compared with the trace, so the test does not depend on the size of
    // the values. Columns that nearly combine into one another are refused here instead of
    // yielding huge coefficients.
    if (ldlt.info() != Eigen::Success || !(ldlt.vectorD().minCoeff() > 1e-12 * gram.trace()))
        return fit;
    const Column k = ldlt.solve(right);
    // Σ(value − row·k)² = Σvalue² − 2 k·right + kᵀ·gram·k
    const double squares = valueSquares - 2 * k.dot(right) + k.dot(gram * k);
    if (k.allFinite() && std::isfinite(squares)) {
        fit.k = k;
        // Rounding can push this difference of large sums just below zero when the fit is almost
        // exact.
        fit.squares = std::max(squares, 0.0);
    }
    return fit;
}

// a·e^(−δu)·sin(ωu) + b·e^(−δu)·cos(ωu) + c at the period T.
LinearFit oscillationAt(const std::vector<CentredPoint>& points, double period, double delta) {
    const double omega = 2 * M_PI / period;
    return linearFit<3>(points, [=](double u, double* row) {
        const double e = std::exp(-delta * u);
        row[0] = e * std::sin(omega * u);
        row[1] = e * std::cos(omega * u);
        row[2] = 1;
    });
}

// The period of the sine that fits best among periods from two point intervals to twice the
// time covered.
double scannedPeriod(const std::vector<CentredPoint>& points) {
    const double span = points.back().u - points.front().u;
    // 11 points over 2 s have a mean interval of 0.2 s, so periods from 0.4 s to 4 s are tried.
    const double shortest = 2 * span / double(points.size() - 1);
    const double longest = 2 * span;
    constexpr int kSteps = 400;
    double best = 0.0, bestSquares = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= kSteps; ++i) {
        // Equal ratios, not equal differences, resolve short periods as finely as long ones. The
        // range spans a factor of n − 1; for 11 points each step is about 0.6 % longer than the
        // last.
        const double period = shortest * std::pow(longest / shortest, double(i) / kSteps);
        const double squares = oscillationAt(points, period, 0.0).squares;
        if (squares < bestSquares) {
            bestSquares = squares;
            best = period;
        }
    }
    return best;
}

// The amplitude of a sine of the period over part of the points, and the middle of that part.
bool amplitudeOver(const std::vector<CentredPoint>& points, double period, size_t from, size_t to,
                   double& amplitude, double& middle) {
    // `to` is exclusive, so the two halves share no point.
    const std::vector<CentredPoint> part(points.begin() + long(from), points.begin() + long(to));
    const LinearFit fit = oscillationAt(part, period, 0.0);
    if (!std::isfinite(fit.squares))
        return false;
    amplitude = std::hypot(fit.k(0), fit.k(1));
    middle = (part.front().u + part.back().u) / 2;
    // A zero amplitude is refused because the caller takes the logarithm of a ratio of two of
    // them.
    return amplitude > 0;
}

std::vector<double> oscillationStart(FitModel model, const std::vector<CentredPoint>& points) {
    double mean = 0.0;
    for (const CentredPoint& p : points)
        mean += p.value;
    mean /= double(points.size());
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(),
        [](const CentredPoint& a, const CentredPoint& b) { return a.value < b.value; });
    const double halfRange = (high->value - low->value) / 2;
    // The band is a fifth of the half range: values from 2 to 12 must pass the mean by more than 1
    // to count as having changed sides.
    double period = periodFromCrossings(points, mean, 0.2 * halfRange);
    if (!(period > 0))
        period = scannedPeriod(points);
    if (!(period > 0))
        return {};

    double delta = 0.0;
    if (model == FitModel::DampedOscillation) {
        const size_t half = points.size() / 2;
        double a1 = 0, m1 = 0, a2 = 0, m2 = 0;
        // Four points a half are more than the three coefficients fitted. The amplitude falls as
        // e^(−δu), so δ is the logarithm of the ratio over the distance of the middles: 8 falling
        // to 2 within 3 s gives ln 4 / 3 ≈ 0.46 per second.
        if (half >= 4 && amplitudeOver(points, period, 0, half, a1, m1) &&
            amplitudeOver(points, period, half, points.size(), a2, m2) && m2 > m1)
            delta = std::log(a1 / a2) / (m2 - m1);
        if (!std::isfinite(delta))
            delta = 0.0;
    }
    const LinearFit fit = oscillationAt(points, period, delta);
    if (!std::isfinite(fit.squares))
        return {};
    // a·sin + b·cos = A·sin(angle + φ) with A = |(a, b)|, φ = atan2(b, a).
    const double amplitude = std::hypot(fit.k(0), fit.k(1));
    // With a = 0 and b = 2 the amplitude is 2 and the phase π/2.
    const double phase = std::atan2(fit.k(1), fit.k(0));
    if (model == FitModel::Harmonic)
        return {amplitude, period, phase, fit.k(2)};
    // The order is that of parametersOf(); the damping comes before the period, which moves period
    // and phase one place on from the harmonic.
    return {amplitude, delta, period, phase, fit.k(2)};
}

std::vector<double> approachStart(const std::vector<CentredPoint>& points) {
    const double span = points.back().u - points.front().u;
    constexpr int kSteps = 120;
    LinearFit best;
    double bestTau = 0.0;
    for (int i = 0; i <= kSteps; ++i) {
        // From 1/200 of the time covered to 5 times it, each about 6 % above the last: 0.05 s to
        // 50 s for 10 s of points.
        const double tau = span / 200 * std::pow(1000.0, double(i) / kSteps);
        const LinearFit fit = linearFit<2>(points, [tau](double u, double* row) {
            // FitModel.cpp counts u from the first point here, so e starts at 1 and decays.
            // Counted from the middle, it would reach e^100 at the smallest τ.
            const double e = std::exp(-u / tau);
            row[0] = 1 - e;
            row[1] = e;
        });
        if (fit.squares < best.squares) {
            best = fit;
            bestTau = tau;
        }
    }
    if (!(bestTau > 0))
        return {};
    return {best.k(0), bestTau, best.k(1)};
}

} // namespace

// A crossing is timed where the line between two points meets `level`, but recorded once a value
// leaves the band on the other side. Wiggles inside the band therefore just move `lastCrossing`.
// The first side reached records nothing, since no earlier side is known.
double periodFromCrossings(const std::vector<CentredPoint>& points, double level, double band) {
    std::vector<double> up, down;
    int side = 0; // −1 below the band, +1 above it, 0 not yet known
    double lastCrossing = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double d = points[i].value - level;
        if (i > 0) {
            const double before = points[i - 1].value - level;
            // From −1 at u = 2 to +3 at u = 2.4 the crossing lies at 2 + 0.4 · 1/4 = 2.1.
            if ((before < 0) != (d < 0) && d != before)
                lastCrossing =
                    points[i - 1].u + (points[i].u - points[i - 1].u) * before / (before - d);
        }
        if (d > band && side <= 0) {
            if (side < 0)
                up.push_back(lastCrossing);
            side = 1;
        } else if (d < -band && side >= 0) {
            if (side > 0)
                down.push_back(lastCrossing);
            side = -1;
        }
    }
    double sum = 0.0;
    int intervals = 0;
    for (const std::vector<double>* crossings : {&up, &down}) {
        if (crossings->size() >= 2) {
            // The intervals between neighbours add up to last minus first. Upward crossings at 1,
            // 3, 5 and downward ones at 2, 4 give (4 + 2) / 3 = 2.
            sum += crossings->back() - crossings->front();
            intervals += int(crossings->size()) - 1;
        }
    }
    if (intervals > 0)
        return sum / intervals;
    // One crossing each way lies half a period apart.
    if (up.size() == 1 && down.size() == 1)
        return 2 * std::fabs(up.front() - down.front());
    return 0.0;
}

std::vector<double> startEstimate(FitModel model, const std::vector<CentredPoint>& points) {
    // A positive time span is needed by both scans, whose steps are multiples of it.
    if (points.size() < 3 || !(points.back().u > points.front().u))
        return {};
    switch (model) {
    case FitModel::Harmonic:
    case FitModel::DampedOscillation:
        return oscillationStart(model, points);
    case FitModel::ExponentialApproach:
        return approachStart(points);
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return {};
}

} // namespace tavo::fit
