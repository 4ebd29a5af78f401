#pragma once

#include <QPointF>

namespace tavo::track {

// The body's place on one picture, in panel pixels: x to the right, y downwards, the integer
// value n standing for the centre of pixel column or row n (so a press on pixel (n, m) is the
// point (n, m)).
struct TrackPoint {
    int frame = 0;
    QPointF position;
};

// Why a tracking run ended. None while it goes on.
enum class StopReason {
    None,
    WeakMatch,     // nothing on the picture looks enough like the body
    LeavesPicture, // the body would leave the picture
    EndOfFilm,     // no later picture
    ByUser,        // Esc or another control
    Failed,        // recording the point failed (its error is shown on its own)
    NoPicture,     // the picture to search could not be had from the film
};

} // namespace tavo::track
