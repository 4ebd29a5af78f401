#pragma once

#include "DemoScene.h"

#include <QString>

namespace tavo::filmgen {

// Films for automatic tracking: the demo throw, in two variants where the ball cannot be
// followed on every picture. Both are MPEG-1 program streams like the demo film.
enum class TrackingFilmKind {
    Obstacle, // a post in front of the flight path hides the ball on a few pictures
    Leaving,  // the picture is cut off at the right, so the ball flies out of it
};

struct TrackingFilmTruth {
    DemoTruth demo;         // the throw, with the ball's true place on every picture
    QSize pictureSize;      // the film's own picture size
    QRect obstacle;         // the post's pixels (empty for Leaving)
    int firstLostFrame = 0; // the first picture on which the ball cannot be seen whole
    int lastLostFrame = 0;  // the last such picture (the ball is seen whole again after it)
};

// The truth of a kind, without writing anything.
TrackingFilmTruth trackingFilmTruth(TrackingFilmKind kind);
// The picture of frame `index` of a kind.
QImage trackingFilmPicture(TrackingFilmKind kind, const DemoScene& scene, int index);
// Writes the film. Throws std::runtime_error with a German text on failure.
TrackingFilmTruth makeTrackingFilm(TrackingFilmKind kind, const QString& path);

} // namespace tavo::filmgen
