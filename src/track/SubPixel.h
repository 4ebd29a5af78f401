#pragma once

#include "BodyPattern.h"
#include "PictureView.h"

#include <QPointF>
#include <optional>

namespace tavo::track {

// The brightness of three-channel (blue, green, red) float pixels, one channel.
cv::Mat brightness(const cv::Mat& bgr);

struct Refined {
    QPointF position;
    BodyPattern::Sample colour; // the colour pattern's comparison there
};

// Moves `start` (a place found to the whole pixel, with a first parabola estimate) to where the
// pattern's correlation with the bicubically interpolated picture is highest: a parabola through
// the correlation at half, quarter and eighth pixel steps, in x and in y in turn. Nothing when
// the highest place lies a pixel or more away from `start` in x or y (farther than the search
// looks). A parabola through whole-pixel steps alone is biased wherever the body is not
// symmetric.
//
// Brightness decides where it shows the body (`bright`, the pattern of the template's
// brightness): films keep colour at half the resolution, so a colour edge's place depends on
// where it falls on that coarser grid, while brightness has the full one. A body that differs
// from its surroundings only by its hue is placed by its colours (`colour`).
std::optional<Refined> refinePeak(const PictureView& picture, const BodyPattern& colour,
                                  const BodyPattern& bright, const QPointF& start);

} // namespace tavo::track
