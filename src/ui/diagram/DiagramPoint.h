#pragma once

namespace tavo {

// One recorded point as the diagram shows it: the film frame it was clicked on, t in s, x and y
// in mm.
struct DiagramPoint {
    int frame = 0;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;
};

} // namespace tavo
