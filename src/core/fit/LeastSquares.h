#pragma once

#include "core/fit/StartEstimates.h"

#include <vector>

namespace tavo::fit {

// The result of the nonlinear least squares in the centred parameters.
struct SolverResult {
    bool converged = false; // the solver reached one of its tolerances on finite numbers
    std::vector<double> values;
    // The covariance of the parameters: the inverse of JᵀJ at the optimum (J the Jacobian of
    // the residuals) times the residual variance, row by row; empty when JᵀJ is singular.
    std::vector<double> covariance;
    double squares = 0.0; // sum of squared residuals at the optimum
};

// Levenberg–Marquardt (Eigen's port of MINPACK's lmder) from `start`.
SolverResult solveLeastSquares(FitModel model, const std::vector<CentredPoint>& points,
                               std::vector<double> start);

} // namespace tavo::fit
