#pragma once

#include "core/BodyMotion.h"
#include "core/PolynomialFit.h"

#include <vector>

namespace tavo {

// Series derived from one body's samples (t in s, x and y in mm), each value at the time of the
// sample it belongs to. Samples are taken in order of t; samples sharing a t give nothing there.

// Velocities in mm/s by central differences, (after − before) / (t after − t before), and
// accelerations in mm/s² by the central second difference over unequal steps, each at every
// sample with a neighbour on both sides.
struct MotionSeries {
    std::vector<TimedValue> vx, vy, speed; // speed = |v|
    std::vector<TimedValue> ax, ay;
};
MotionSeries DeriveMotion(std::vector<BodySample> samples);

// Energies in J of a body of `massGrams` g with the acceleration of gravity `gravity` in m/s²:
// the kinetic ½·m·|v|² where there is a velocity, the potential m·g·y at every sample (y as
// measured along the Y axis, 0 on the X axis) and their sum where both are known.
struct EnergySeries {
    std::vector<TimedValue> kinetic, potential, total;
};
EnergySeries DeriveEnergies(std::vector<BodySample> samples, double massGrams, double gravity);

// The angle φ in degrees of each sample about a pivot at (pivotX, pivotY) mm, 0 straight down
// along −y and positive towards +x, within (−180°, 180°]; and the distance r from the pivot in
// mm. A sample on the pivot has no angle.
struct PivotSeries {
    std::vector<TimedValue> angle, radius;
};
PivotSeries DeriveAngles(std::vector<BodySample> samples, double pivotX, double pivotY);

} // namespace tavo
