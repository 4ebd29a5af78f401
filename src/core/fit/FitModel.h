#pragma once

#include "core/PolynomialFit.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavo {

// The curves a series can be fitted with. The straight line and the parabola are the
// polynomial fits the diagram has always shown; the others are found by nonlinear least squares.
enum class FitModel {
    Line,                // q(t) = c1·t + c0
    Parabola,            // q(t) = c2·t² + c1·t + c0
    Harmonic,            // q(t) = A·sin(2π·t/T + φ₀) + c
    DampedOscillation,   // q(t) = A·e^(−δ·t)·sin(2π·t/T + φ₀) + c
    ExponentialApproach, // q(t) = q∞·(1 − e^(−t/τ)) + q₀·e^(−t/τ)
};

// What a parameter is measured in: the series' own unit, seconds, 1/s or radians.
enum class ParameterUnit { Series, Seconds, PerSecond, Radians };

// One parameter of a model as the texts name it. A parameter the curve needs to be of its kind
// (an amplitude, a period, a damping, a time constant) is `essential`: a fit whose standard
// error of such a parameter exceeds its value has found nothing. A phase, an offset or a start
// value may well be zero.
struct ParameterInfo {
    QString symbol; // "A", "T", "δ", "φ₀", "c", "τ"; "∞" and "₀" follow the series' name
    ParameterUnit unit;
    bool essential;
};

// The parameters of a nonlinear model in the order of FittedCurve::values: harmonic A, T, φ₀, c;
// damped A, δ, T, φ₀, c; exponential approach q∞, τ, q₀. Empty for the line and the parabola.
const std::vector<ParameterInfo>& parametersOf(FitModel model);

// Why a curve is or is not shown.
enum class FitOutcome {
    Converged,
    TooFewPoints,         // fewer points at distinct times than the model has parameters, plus one
    NotConverged,         // the solver stopped without converging, or ended on no number
    NoBetterThanConstant, // the curve explains the points no better than their mean, or no
                          // better than it would fit noise about their mean (an F-test)
    UncertainParameter,   // an essential parameter's standard error exceeds its value
};

// A fit of one model to the points of one series over the range they cover.
struct FittedCurve {
    FitModel model = FitModel::Line;
    FitOutcome outcome = FitOutcome::TooFewPoints;
    // Line and parabola: today's polynomial fit, the source of their texts and values.
    std::optional<PolynomialFit> polynomial;
    // The nonlinear models' parameters (order: parametersOf) with their standard errors.
    std::vector<double> values;
    std::vector<double> errors;
    int pointCount = 0;
    double residualStandardDeviation = 0.0;
    double firstT = 0.0;
    double lastT = 0.0;

    bool converged() const { return outcome == FitOutcome::Converged; }
    // The curve's value at t; only for a converged fit.
    double valueAt(double t) const;
};

// Fits `model` to `points` (any order; values in the series' unit, t in s).
FittedCurve FitCurve(const std::vector<TimedValue>& points, FitModel model);

// The value of a nonlinear model with parameters `p` (order: parametersOf) at t.
double ModelValue(FitModel model, const std::vector<double>& p, double t);

} // namespace tavo
