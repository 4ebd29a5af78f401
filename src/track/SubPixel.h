#pragma once

#include "PictureView.h"

#include <QPointF>
#include <opencv2/core.hpp>

namespace tavo::track {

// Normalised cross-correlation of two patches of the same size and channels, each channel's
// weighted mean taken away, each pixel counting with its weight (`weights`: one channel, the
// patches' size; empty: all alike). -1 when either patch is flat.
double weightedCorrelation(const cv::Mat& a, const cv::Mat& b, const cv::Mat& weights);

// Moves `start` (a place found to the whole pixel, with a first parabola estimate) to where the
// correlation of the template with the bicubically shifted picture is highest: a parabola
// through the correlation at half, quarter and eighth pixel steps, in x and in y in turn, at
// most one pixel away from `start`. A parabola through whole-pixel steps alone is biased
// wherever the body is not symmetric.
//
// The brightness decides where it can: films keep colour at half the resolution (and colour
// edges at a position that depends on where they fall on that coarser grid), brightness at the
// full one. A body that differs from its surroundings only by its hue is placed by its colours.
QPointF refinePeak(const PictureView& picture, const cv::Mat& templ, const cv::Mat& weights,
                   int radius, const QPointF& start);

} // namespace tavo::track
