/*
 * Evaluates the oscillation and exponential models at a time u and, on request, their exact
 * derivatives by each parameter. Both functions switch over the same models, and the order of the
 * parameters in p is also the order of the gradient entries, so the two must change together.
 */
#include "core/fit/CentredModel.h"

#include <cmath>

namespace tavo::fit {

int parameterCount(FitModel model) {
    switch (model) {
    case FitModel::Harmonic:
        return 4;
    case FitModel::DampedOscillation:
        return 5;
    case FitModel::ExponentialApproach:
        return 3;
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    // Line and Parabola have no parameters here; for them centredValue returns 0 and leaves the
    // gradient untouched.
    return 0;
}

double centredValue(FitModel model, const double* p, double u, double* gradient) {
    switch (model) {
    case FitModel::Harmonic: {
        const double a = p[0], period = p[1], phase = p[2], c = p[3];
        const double angle = 2 * M_PI * u / period + phase;
        const double s = std::sin(angle), k = std::cos(angle);
        if (gradient) {
            gradient[0] = s;
            // The period stands in the denominator of the angle, hence the minus sign and the
            // squared period. It must not be 0.
            gradient[1] = -a * k * 2 * M_PI * u / (period * period);
            gradient[2] = a * k;
            gradient[3] = 1;
        }
        return a * s + c;
    }
    case FitModel::DampedOscillation: {
        const double a = p[0], delta = p[1], period = p[2], phase = p[3], c = p[4];
        const double angle = 2 * M_PI * u / period + phase;
        const double e = std::exp(-delta * u);
        const double s = std::sin(angle), k = std::cos(angle);
        if (gradient) {
            gradient[0] = e * s;
            gradient[1] = -u * a * e * s;
            gradient[2] = -a * e * k * 2 * M_PI * u / (period * period);
            gradient[3] = a * e * k;
            gradient[4] = 1;
        }
        return a * e * s + c;
    }
    // At u = 0 the exponential is 1, so the value is exactly atRef and the gradient is (0, 0, 1);
    // tau must not be 0.
    case FitModel::ExponentialApproach: {
        const double final = p[0], tau = p[1], atRef = p[2];
        const double e = std::exp(-u / tau);
        if (gradient) {
            gradient[0] = 1 - e;
            gradient[1] = (atRef - final) * e * u / (tau * tau);
            gradient[2] = e;
        }
        return final + (atRef - final) * e;
    }
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return 0;
}

} // namespace tavo::fit
