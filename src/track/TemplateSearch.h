#pragma once

#include "BodyPattern.h"
#include "PictureView.h"

#include <QPointF>
#include <QRect>

namespace tavo::track {

// The best place of a pattern among candidate centres.
struct Peak {
    bool searched = false; // some candidate centre lay far enough inside the picture
    QPointF position;      // centre of the best match, refined by a parabola
    double score = -1;     // its correlation, -1 .. 1; -1 when no place has its colour and spread
    double patternScore = -1;   // the best correlation of any colour (for measurements)
    bool atPictureEdge = false; // best on a side where the picture cut the candidates off
    bool atSearchEdge = false;  // best on a side of the candidates that the picture did not cut
};

// Compares the pattern with the picture at every centre pixel in `centres` whose square lies
// inside the picture and takes the best of the places alike in colour and spread; refines it
// by a parabola through the peak and its neighbours in x and in y.
Peak searchPattern(const PictureView& picture, const BodyPattern& pattern, const QRect& centres);

// The centres among `centres` whose square of `radius` fits inside the picture. Marks `peak`
// searched, or at the picture's edge when none fits.
QRect startSearch(Peak& peak, const PictureView& picture, const QRect& centres, int radius);

// Sets the peak's edge flags for its best centre `best` among `centres`, of which the picture
// left `inside`.
void markEdges(Peak& peak, const QPoint& best, const QRect& inside, const QRect& centres);

} // namespace tavo::track
