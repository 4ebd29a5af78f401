#pragma once

#include <QImage>
#include <QPointF>

namespace tavo::track {

// The radius of the body pressed at `place` on `picture`, in pixels: the radius of a disc of the
// area of the patch of the pressed colour that holds `place`. A body of one colour larger than the
// tracker's template would fill it without an edge to match. 0 when the patch reaches `reach`
// pixels from `place` (the press lies on a surface, not on a body) or `place` is off the picture.
double bodyRadius(const QImage& picture, const QPointF& place, int reach);

} // namespace tavo::track
