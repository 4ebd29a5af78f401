#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace tavo::filmgen {

// A throw filmed as a phone in poor light films it: about 30 pictures a second with jitter and
// now and then a skipped picture, the times kept by the film's own clock (H.264 in MP4); the
// camera may be held turned. A floor line with a mark at the origin and a scale bar lie on the
// floor. Places are film pixels (pixel n covers n to n + 1); y of the world points up.
struct ClockThrowTruth {
    double degrees = 0;    // the camera's turn: the floor rises by this angle to the right
    double g = 9.81;       // m/s²
    double scaleMm = 1200; // the scale bar's length
    QPointF origin;        // the floor mark
    QPointF floorPoint;    // a point of the floor line 400 px to the right of the mark
    QPointF scaleStart, scaleEnd;
    std::vector<double> times; // seconds of each picture, from the first
    std::vector<QPointF> ball; // the ball's centre on each picture
    int skipped = 0;           // pictures the clock skipped
};

// Writes the film to `path`. Throws std::runtime_error with a German text on failure.
ClockThrowTruth makeClockThrowFilm(const QString& path, double degrees);

} // namespace tavo::filmgen
