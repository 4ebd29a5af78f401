#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace tavo::filmgen {

// Two balls on a track that collide elastically, filmed from the side at 25 pictures a second
// (H.264 in MP4): a small red one from the left and a larger blue one from the right, both
// slightly smeared by the exposure. A mark at the track's left is the origin; a scale bar lies
// below the track, starting 50 mm right of it. Places are film pixels (pixel n covers n to n + 1);
// y of the world points up.
struct CollisionTruth {
    double massesGrams[2] = {200, 300};
    double velocitiesBefore[2] = {0, 0}; // m/s along x
    double velocitiesAfter[2] = {0, 0};
    double contactTime = 0; // s since the first picture
    double scaleMm = 1000;
    QPointF origin, scaleStart, scaleEnd;
    std::vector<double> times;     // seconds of each picture
    std::vector<QPointF> balls[2]; // each ball's centre on each picture
};

// How the film is made. The scene is the same at any width: its lengths in film pixels grow with
// width / 640.
struct CollisionFilmOptions {
    int width = 640;  // the height is 9/16 of it
    double noise = 0; // sensor noise, levels per channel (standard deviation)
    int crf = 23;     // libx264's constant rate factor
};

// Writes the film to `path`. Throws std::runtime_error with a German text on failure.
CollisionTruth makeCollisionFilm(const QString& path, const CollisionFilmOptions& options = {});

} // namespace tavo::filmgen
