#pragma once

#include <array>
#include <optional>
#include <vector>

namespace tavo {

// One measured value at one time: t in seconds, the value in millimetres (or mm/s).
struct TimedValue {
    double t = 0.0;
    double value = 0.0;
};

// A least-squares polynomial value(t) = c0 + c1 t + c2 t^2 (c2 = 0 for a straight line).
struct PolynomialFit {
    int degree = 0;
    int pointCount = 0;
    // Coefficients of the powers of t, lowest first; unused ones are 0.
    std::array<double, 3> coefficients{};
    // Standard errors of the coefficients from the scatter of the points about the curve.
    // Known only when there are more points than coefficients (hasStandardErrors).
    std::array<double, 3> standardErrors{};
    bool hasStandardErrors = false;
    // Root mean square distance of the points from the curve, with the degrees of freedom.
    double residualStandardDeviation = 0.0;
    // Range of t the fit was made over.
    double firstT = 0.0;
    double lastT = 0.0;

    double valueAt(double t) const;

    // The curve in powers of (t - centre), lowest first. Evaluating this form stays accurate far
    // from t = 0, where the plain coefficients cancel each other.
    double centre = 0.0;
    std::array<double, 3> centredCoefficients{};
};

// Fits a polynomial of degree 1 or 2 to `points`. No fit for fewer than three points, for two
// points at the same t (all t equal included) and for a value or time that is not finite.
std::optional<PolynomialFit> FitPolynomial(const std::vector<TimedValue>& points, int degree);

inline std::optional<PolynomialFit> FitLine(const std::vector<TimedValue>& points) {
    return FitPolynomial(points, 1);
}
inline std::optional<PolynomialFit> FitParabola(const std::vector<TimedValue>& points) {
    return FitPolynomial(points, 2);
}

// Velocities by central differences: for each point with a neighbour on both sides in time,
// (value after - value before) / (t after - t before) at that point's t. The points are taken in
// order of t; a point whose neighbours share one t gets no velocity.
std::vector<TimedValue> CentralDifferences(std::vector<TimedValue> points);

} // namespace tavo
