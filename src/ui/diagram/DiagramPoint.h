#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <optional>

namespace tavo {

// One recorded point as the diagram shows it: the film frame it was clicked on, t in s, x and y
// in mm, and the body it belongs to (an index into the diagram's bodies).
struct DiagramPoint {
    int frame = 0;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;
    int body = 0;
    // x and y in mm of the point's place in film pixels, finer than x and y of a press: the
    // derived quantities (velocities, accelerations, energies, angles) are made from these.
    double placeX = 0.0;
    double placeY = 0.0;
};

// One body as the diagram shows it.
struct DiagramBody {
    QString name;
    QColor colour;
    std::optional<double> massGrams;
};

} // namespace tavo
