#pragma once

#include "core/PolynomialFit.h"

#include <optional>
#include <vector>

namespace tavo {

// One body's place on one picture: t in s, x and y in mm.
struct BodySample {
    int frame = 0;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// One body with its mass and at most one sample per picture.
struct BodyPath {
    double massGrams = 0.0;
    std::vector<BodySample> samples;
};

// The centre of mass on every picture where each body has a sample, in the order of the
// pictures. Nothing without bodies or when the masses do not add up to more than zero.
std::vector<BodySample> CentreOfMass(const std::vector<BodyPath>& bodies);

// A value on one picture at its time t in s.
struct FrameValue {
    int frame = 0;
    double t = 0.0;
    double value = 0.0;
};

// The total momentum p_x = sum of m * v_x in kg * m/s at every picture where each body has a
// velocity from its neighbouring samples (central differences over its own samples).
std::vector<FrameValue> TotalMomentumX(const std::vector<BodyPath>& bodies);

// The total momentum in kg * m/s of bodies moving as the straight lines x(t) fitted to them
// (mass in g, slope in mm/s); none when a body has no line.
std::optional<double> MomentumOfLines(const std::vector<double>& massesGrams,
                                      const std::vector<std::optional<PolynomialFit>>& xLines);

} // namespace tavo
