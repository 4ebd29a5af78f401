#pragma once

#include <QPoint>
#include <QPointF>
#include <cmath>

namespace tavo::testing {

// The film pixel a place in film pixels lies in (pixel n covers n to n + 1): where a pupil who
// aims at the place presses on a film shown at its own size.
inline QPoint pixelOf(QPointF place) {
    return QPoint(int(std::floor(place.x())), int(std::floor(place.y())));
}

} // namespace tavo::testing
