#include "Prediction.h"

namespace tavo::track {

Prediction predictPosition(const std::vector<TrackPoint>& points, int frame) {
    // The newest points, newest first, with strictly falling frames all before `frame`.
    std::vector<const TrackPoint*> used;
    for (auto it = points.rbegin(); it != points.rend() && used.size() < 3; ++it) {
        const int limit = used.empty() ? frame : used.back()->frame;
        if (it->frame >= limit)
            break;
        used.push_back(&*it);
    }
    Prediction p;
    p.pointsUsed = int(used.size());
    if (used.empty())
        return p;
    // Lagrange's form of the polynomial through the used points, evaluated at `frame`.
    const double t = frame;
    for (size_t i = 0; i < used.size(); ++i) {
        double weight = 1;
        for (size_t j = 0; j < used.size(); ++j)
            if (j != i)
                weight *= (t - used[j]->frame) / double(used[i]->frame - used[j]->frame);
        p.position += weight * used[i]->position;
    }
    return p;
}

} // namespace tavo::track
