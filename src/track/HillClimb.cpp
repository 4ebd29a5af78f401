/*
 * Climbs a score one axis at a time, sliding three neighbouring values along so that each step
 * costs one new evaluation.
 */
#include "HillClimb.h"

#include "Parabola.h"

#include <algorithm>

namespace tavo::track {

QPointF climbHill(const std::function<double(const QPointF&)>& score, QPointF start,
                  std::initializer_list<double> steps, int moves, double* top) {
    QPointF p = start;
    double here = score(p);
    for (const double step : steps) {
        for (const QPointF axis : {QPointF(step, 0), QPointF(0, step)}) {
            double before = score(p - axis), after = score(p + axis);
            for (int guard = 0; guard < moves && std::max(before, after) > here; ++guard) {
                if (after > before) {
                    p += axis;
                    before = here;
                    here = after;
                    after = score(p + axis);
                } else {
                    p -= axis;
                    after = here;
                    here = before;
                    before = score(p - axis);
                }
            }
            const double offset = parabolaVertex(before, here, after);
            // Values 1, 3, 2 put the vertex a sixth of a step towards the 2. If the moves ran out
            // while still climbing, the clamp limits this jump to half a step.
            if (offset == 0)
                continue;
            const QPointF moved = p + offset * axis;
            const double there = score(moved);
            // The parabola is only an estimate, so its point must score at least as well; thus
            // `here` never falls.
            if (there >= here) {
                p = moved;
                here = there;
            }
        }
    }
    if (top)
        *top = here;
    return p;
}

} // namespace tavo::track
