#pragma once

#include "core/fit/FitModel.h"

#include <vector>

namespace tavo::fit {

// Points in the centred time u of CentredModel.h, in order of u.
struct CentredPoint {
    double u = 0.0;
    double value = 0.0;
};

// Start values of the centred parameters, made from the points alone so that the pupil never
// types one: an oscillation's period from the mean interval between its crossings of the mean
// (a scan of periods when it crosses less than twice), amplitude and phase from a linear fit at
// that period, the damping from the amplitudes of the first and the second half; an approach's
// time constant from a scan of time constants, each with its linear fit of q∞ and qRef. Empty
// when the points give none.
std::vector<double> startEstimate(FitModel model, const std::vector<CentredPoint>& points);

// The mean time between upward crossings of `level` and between downward ones, with a
// hysteresis of `band` either side against noise; 0 when there are too few crossings.
double periodFromCrossings(const std::vector<CentredPoint>& points, double level, double band);

} // namespace tavo::fit
