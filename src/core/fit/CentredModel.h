#pragma once

#include "core/fit/FitModel.h"

#include <vector>

namespace tavo::fit {

// The nonlinear models in a time u = t − tRef counted from a reference time within the fitted
// range. There the parameters are far less bound to each other than at t = 0 (a phase at t = 0
// moves with every change of the period), which the solver needs; the parameters are turned
// into those at t = 0 afterwards (FitModel.cpp).
//   harmonic:    A·sin(2π·u/T + φ) + c             with A, T, φ, c
//   damped:      A·e^(−δ·u)·sin(2π·u/T + φ) + c    with A, δ, T, φ, c
//   exponential: q∞ + (qRef − q∞)·e^(−u/τ)         with q∞, τ, qRef
int parameterCount(FitModel model);

// The value at u, and the derivatives by each parameter into `gradient` (parameterCount long).
double centredValue(FitModel model, const double* p, double u, double* gradient = nullptr);

} // namespace tavo::fit
