#pragma once

#include <algorithm>

namespace tavo::track {

// The offset from 0 of the vertex of the parabola through (-1, left), (0, centre), (1, right),
// at most half a step; 0 when the parabola has no maximum (the middle stays).
inline double parabolaVertex(double left, double centre, double right) {
    const double curvature = left - 2 * centre + right;
    if (curvature >= 0)
        return 0;
    return std::clamp((left - right) / (2 * curvature), -0.5, 0.5);
}

} // namespace tavo::track
