#pragma once

#include <QImage>
#include <QSize>

namespace tavo::filmgen {

// A plastered classroom wall of `size`: fine grain over broad stains, with lengths of a 640
// pixel wide film times `s`.
QImage classroomWall(QSize size, double s);

} // namespace tavo::filmgen
