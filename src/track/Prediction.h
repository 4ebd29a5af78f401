#pragma once

#include "TrackPoint.h"

#include <vector>

namespace tavo::track {

struct Prediction {
    QPointF position;
    int pointsUsed = 0; // 3: constant acceleration, 2: constant velocity, 1: at rest, 0: none
};

// Where the body will be on picture `frame`, from the last points before it: the parabola in
// time through the last three (constant acceleration), or the line through the last two, or the
// last point itself. Only the newest run of points with rising frames counts, so a recording
// that went back in the film does not bend the prediction.
Prediction predictPosition(const std::vector<TrackPoint>& points, int frame);

} // namespace tavo::track
