#pragma once

#include "PictureView.h"

#include <QPointF>
#include <QRect>
#include <opencv2/core.hpp>

namespace tavo::track {

// The best place of a template among candidate centres.
struct Peak {
    bool searched = false;    // some candidate centre lay far enough inside the picture
    QPointF position;         // sub-pixel centre of the best match
    double score = -1;        // normalised cross-correlation there, -1 .. 1
    double patternScore = -1; // the best correlation of any colour (for measurements)
    bool atPictureEdge = false; // best on a side where the picture cut the candidates off
    bool atSearchEdge = false;  // best on a side of the candidates that the picture did not cut
};

// Correlates the template (2 radius + 1 square, three float channels) with the picture at every
// centre pixel in `centres` whose template square lies inside the picture, by normalised
// cross-correlation of the colours, among the places whose mean colour under the body's pixels
// is the template's (the correlation takes each channel's mean away, so a green leaf lit like
// a red ball would match it), each template pixel counting with its weight in `weights`
// (same size and channels as the template; empty: all alike), and refines the best place by a parabola through the peak
// and its neighbours in x and in y.
Peak searchTemplate(const PictureView& picture, const cv::Mat& templ, const cv::Mat& weights,
                    int radius, const QRect& centres);

} // namespace tavo::track
