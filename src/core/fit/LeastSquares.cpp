#include "core/fit/LeastSquares.h"

#include "core/fit/CentredModel.h"

#include <Eigen/Dense>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>

namespace tavo::fit {

namespace {

// The residuals model − value and their Jacobian, as Eigen's solver asks for them.
struct Residuals {
    FitModel model;
    const std::vector<CentredPoint>& points;
    int count;

    int inputs() const { return count; }
    int values() const { return int(points.size()); }

    int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& residuals) const {
        for (size_t i = 0; i < points.size(); ++i)
            residuals(Eigen::Index(i)) =
                centredValue(model, p.data(), points[i].u) - points[i].value;
        // A negative answer stops the solver: numbers that are none end the fit.
        return residuals.allFinite() ? 0 : -1;
    }
    int df(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian) const {
        std::vector<double> gradient(size_t(count), 0.0);
        for (size_t i = 0; i < points.size(); ++i) {
            centredValue(model, p.data(), points[i].u, gradient.data());
            for (int j = 0; j < count; ++j)
                jacobian(Eigen::Index(i), j) = gradient[size_t(j)];
        }
        return jacobian.allFinite() ? 0 : -1;
    }
};

bool reachedTolerance(Eigen::LevenbergMarquardtSpace::Status status) {
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (status) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    // The tolerances asked for are finer than the numbers can resolve: the sum of squares
    // cannot be made smaller, which is an optimum too.
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall:
        return true;
    default:
        return false;
    }
}

} // namespace

SolverResult solveLeastSquares(FitModel model, const std::vector<CentredPoint>& points,
                               std::vector<double> start) {
    SolverResult result;
    const int count = parameterCount(model);
    if (int(start.size()) != count || int(points.size()) <= count)
        return result;
    Residuals residuals{model, points, count};
    Eigen::VectorXd p = Eigen::Map<const Eigen::VectorXd>(start.data(), count);
    Eigen::LevenbergMarquardt<Residuals> solver(residuals);
    solver.parameters.maxfev = 200 * (count + 1);
    solver.parameters.ftol = 1e-12;
    solver.parameters.xtol = 1e-12;
    const auto status = solver.minimize(p);
    result.values.assign(p.data(), p.data() + count);
    if (!reachedTolerance(status) || !p.allFinite())
        return result;

    Eigen::VectorXd r(Eigen::Index(points.size()));
    Eigen::MatrixXd j(Eigen::Index(points.size()), count);
    if (residuals(p, r) < 0 || residuals.df(p, j) < 0)
        return result;
    result.converged = true;
    result.squares = r.squaredNorm();

    // (JᵀJ)⁻¹ with the columns scaled to unit length first, so that a period in s and an
    // amplitude in mm do not spoil the condition of the product.
    const Eigen::VectorXd norms = j.colwise().norm();
    if (!(norms.minCoeff() > 0))
        return result;
    const Eigen::MatrixXd scaled = j * norms.cwiseInverse().asDiagonal();
    // Columns that are one another's combination to eight digits leave parameters that the
    // points do not tell apart (an approach whose τ runs off towards a straight line).
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(scaled);
    qr.setThreshold(1e-8);
    if (qr.rank() < count)
        return result;
    const Eigen::MatrixXd gram = scaled.transpose() * scaled;
    const Eigen::MatrixXd inverse = gram.ldlt().solve(Eigen::MatrixXd::Identity(count, count));
    const double variance = result.squares / double(int(points.size()) - count);
    const Eigen::MatrixXd covariance =
        variance * norms.cwiseInverse().asDiagonal() * inverse * norms.cwiseInverse().asDiagonal();
    if (!covariance.allFinite() || !(inverse.diagonal().minCoeff() > 0))
        return result;
    result.covariance.resize(size_t(count * count));
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b)
            result.covariance[size_t(a * count + b)] = covariance(a, b);
    return result;
}

} // namespace tavo::fit
