/*
 * Fits a line or parabola to timed values by least squares and, separately, turns such values into
 * velocities. FitPolynomial rejects unusable input, maps the times into [-1, 1], solves there,
 * then carries the solution and its covariance back to powers of t and of (t - centre). The factor
 * R left by the solver is used twice: its diagonal shows whether the solution is usable, its
 * inverse yields the standard errors. Work is done in long double and rounded to double when the
 * result is filled.
 */
#include "core/PolynomialFit.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

using Real = long double;
// Coefficients of the highest degree allowed, so degree must stay below it. The arrays in
// PolynomialFit hold three entries as well and must grow together with it.
constexpr int kMaxTerms = 3;
using Square = std::array<std::array<Real, kMaxTerms>, kMaxTerms>;

// Finite values are checked before sorting because a NaN has no place in the order std::sort
// needs. Sorting a copy brings equal times next to each other and leaves the caller's order alone.
bool usableTimes(const std::vector<TimedValue>& points) {
    std::vector<double> times;
    times.reserve(points.size());
    for (const TimedValue& p : points) {
        if (!std::isfinite(p.t) || !std::isfinite(p.value))
            return false;
        times.push_back(p.t);
    }
    std::sort(times.begin(), times.end());
    return std::adjacent_find(times.begin(), times.end()) == times.end();
}

// The least-squares solution of columns * k = values by Householder reflections, which keeps the
// condition of the problem as it is (the normal equations would square it). Leaves R, the upper
// triangle of the factorisation, in `r`.
std::array<Real, kMaxTerms> solveByReflections(std::vector<std::vector<Real>> columns,
                                               std::vector<Real> values, Square& r) {
    const int terms = int(columns.size());
    const size_t n = values.size();
    for (int k = 0; k < terms; ++k) {
        std::vector<Real>& pivot = columns[size_t(k)];
        Real norm = 0;
        for (size_t i = size_t(k); i < n; ++i)
            norm += pivot[i] * pivot[i];
        norm = std::sqrt(norm);
        // The sign opposite to the pivot makes the subtraction below add magnitudes instead of
        // cancelling digits. For the column (3, 4) the norm is 5, alpha is -5 and v is (8, 4), and
        // the reflection turns the column into (-5, 0).
        const Real alpha = pivot[size_t(k)] > 0 ? -norm : norm;
        std::vector<Real> v(pivot.begin() + k, pivot.end());
        v[0] -= alpha;
        Real vv = 0;
        for (Real e : v)
            vv += e * e;
        if (vv == 0)
            continue; // a column of zeros: R gets a zero on its diagonal, caught by the caller
        const auto reflect = [&](std::vector<Real>& column) {
            Real s = 0;
            for (size_t i = 0; i < v.size(); ++i)
                s += v[i] * column[size_t(k) + i];
            const Real f = 2 * s / vv;
            for (size_t i = 0; i < v.size(); ++i)
                column[size_t(k) + i] -= f * v[i];
        };
        // Starting at k reduces the pivot column too; v is a copy, so it stays unchanged
        // meanwhile. Columns before k are finished, and the reflection touches only rows from k
        // down.
        for (int j = k; j < terms; ++j)
            reflect(columns[size_t(j)]);
        reflect(values);
    }
    std::array<Real, kMaxTerms> solution{};
    // Back substitution from the last row up, since each row needs the solutions of the later
    // ones.
    for (int i = terms - 1; i >= 0; --i) {
        Real s = values[size_t(i)];
        for (int j = i + 1; j < terms; ++j)
            s -= columns[size_t(j)][size_t(i)] * solution[size_t(j)];
        solution[size_t(i)] = s / columns[size_t(i)][size_t(i)];
    }
    for (int i = 0; i < terms; ++i)
        for (int j = 0; j < terms; ++j)
            r[size_t(i)][size_t(j)] = j >= i ? columns[size_t(j)][size_t(i)] : 0;
    return solution;
}

// (R^T R)^-1 = R^-1 R^-T for the upper triangular R.
Square inverseOfGram(const Square& r, int terms) {
    // Inverts R column by column, from the diagonal upwards, so the entries inv[k][j] with k > i
    // are ready when row i needs them. The diagonal of r must be free of zeros.
    Square inv{};
    for (int j = 0; j < terms; ++j) {
        inv[size_t(j)][size_t(j)] = 1 / r[size_t(j)][size_t(j)];
        for (int i = j - 1; i >= 0; --i) {
            Real s = 0;
            for (int k = i + 1; k <= j; ++k)
                s += r[size_t(i)][size_t(k)] * inv[size_t(k)][size_t(j)];
            inv[size_t(i)][size_t(j)] = -s / r[size_t(i)][size_t(i)];
        }
    }
    Square gram{};
    for (int i = 0; i < terms; ++i)
        for (int j = 0; j < terms; ++j)
            for (int k = 0; k < terms; ++k)
                gram[size_t(i)][size_t(j)] += inv[size_t(i)][size_t(k)] * inv[size_t(j)][size_t(k)];
    return gram;
}

// Multiplying before dividing keeps every intermediate result whole. For k = 0 the loop does not
// run and the result is 1.
Real binomial(int n, int k) {
    Real b = 1;
    for (int i = 1; i <= k; ++i)
        b = b * Real(n - k + i) / Real(i);
    return b;
}

} // namespace

// Horner's scheme in (t - centre): for degree 2 it computes (c2 * u + c1) * u + c0. Times outside
// firstT to lastT are extrapolated without notice.
double PolynomialFit::valueAt(double t) const {
    const Real u = Real(t) - Real(centre);
    Real sum = 0;
    for (int j = degree; j >= 0; --j)
        sum = sum * u + Real(centredCoefficients[size_t(j)]);
    return double(sum);
}

std::optional<PolynomialFit> FitPolynomial(const std::vector<TimedValue>& points, int degree) {
    if (degree < 1 || degree >= kMaxTerms || points.size() < 3 || !usableTimes(points))
        return std::nullopt;
    const int terms = degree + 1;
    const size_t n = points.size();

    // The times are centred and scaled to [-1, 1] so that the columns 1, u, u^2 stay far from
    // parallel however far from t = 0 the recording lies.
    Real centre = 0;
    for (const TimedValue& p : points)
        centre += p.t;
    centre /= Real(n);
    Real scale = 0;
    // The distinct times ensured above make scale positive, so the division by it is defined.
    // Times 10, 12 and 14 give centre 12, scale 2 and u = -1, 0, 1.
    for (const TimedValue& p : points)
        scale = std::max(scale, std::fabs(Real(p.t) - centre));

    std::vector<std::vector<Real>> columns(size_t(terms), std::vector<Real>(n, 0));
    std::vector<Real> values(n);
    for (size_t i = 0; i < n; ++i) {
        const Real u = (Real(points[i].t) - centre) / scale;
        Real power = 1;
        for (int j = 0; j < terms; ++j, power *= u)
            columns[size_t(j)][i] = power;
        values[i] = points[i].value;
    }
    Square r{};
    // The solver reduces its own copies, so columns[1] still holds u and values the measured data
    // for the residuals below.
    const std::array<Real, kMaxTerms> k = solveByReflections(columns, values, r);
    for (int j = 0; j < terms; ++j)
        if (!std::isfinite(k[size_t(j)]) || r[size_t(j)][size_t(j)] == 0)
            return std::nullopt;

    Real squares = 0;
    for (size_t i = 0; i < n; ++i) {
        Real fitted = 0;
        for (int j = terms - 1; j >= 0; --j)
            fitted = fitted * columns[1][i] + k[size_t(j)];
        squares += (values[i] - fitted) * (values[i] - fitted);
    }
    // Three points on a parabola leave no freedom: the variance is set to 0, and hasStandardErrors
    // tells that these zeros are not real errors.
    const int freedom = int(n) - terms;
    const Real variance = freedom > 0 ? squares / Real(freedom) : 0;

    // plain[i] = sum over j of M[i][j] * k[j], from expanding k_j ((t - centre) / scale)^j.
    Square m{};
    // With centre 10 and scale 2, ((t - 10) / 2)^2 is 25 - 5 t + 0.25 t^2, which fills column 2 of
    // m with 25, -5 and 0.25.
    for (int j = 0; j < terms; ++j)
        for (int i = 0; i <= j; ++i)
            m[size_t(i)][size_t(j)] =
                binomial(j, i) * std::pow(-centre, Real(j - i)) / std::pow(scale, Real(j));
    const Square gram = inverseOfGram(r, terms);

    PolynomialFit fit;
    fit.degree = degree;
    fit.pointCount = int(n);
    fit.centre = double(centre);
    fit.hasStandardErrors = freedom > 0;
    fit.residualStandardDeviation = double(std::sqrt(variance));
    for (int i = 0; i < terms; ++i) {
        // Only the scaling is undone here; the centre stays, as valueAt subtracts it itself.
        fit.centredCoefficients[size_t(i)] = double(k[size_t(i)] / std::pow(scale, Real(i)));
        Real plain = 0;
        Real covariance = 0;
        for (int j = 0; j < terms; ++j) {
            plain += m[size_t(i)][size_t(j)] * k[size_t(j)];
            // Row i of m applied to gram from both sides gives the variance factor of plain
            // coefficient i, including how the scaled coefficients vary together.
            for (int l = 0; l < terms; ++l)
                covariance +=
                    m[size_t(i)][size_t(j)] * gram[size_t(j)][size_t(l)] * m[size_t(i)][size_t(l)];
        }
        fit.coefficients[size_t(i)] = double(plain);
        fit.standardErrors[size_t(i)] = double(std::sqrt(variance * covariance));
    }
    const auto [first, last] =
        std::minmax_element(points.begin(), points.end(),
                            [](const TimedValue& a, const TimedValue& b) { return a.t < b.t; });
    fit.firstT = first->t;
    fit.lastT = last->t;
    return fit;
}

std::vector<TimedValue> CentralDifferences(std::vector<TimedValue> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const TimedValue& a, const TimedValue& b) { return a.t < b.t; });
    std::vector<TimedValue> velocities;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty vector. Points (0,
    // 0), (1, 1) and (3, 9) give one velocity, 9 / 3 = 3 at t = 1.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const double dt = points[i + 1].t - points[i - 1].t;
        if (dt > 0)
            velocities.push_back({points[i].t, (points[i + 1].value - points[i - 1].value) / dt});
    }
    return velocities;
}

} // namespace tavo
