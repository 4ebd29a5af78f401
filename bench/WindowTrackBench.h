#pragma once

#include <QString>

namespace tavo::filmgen {
struct ThrowFilmTruth;
}

namespace tavo::bench {

// Times automatic tracking of the throw film at `path` through the real window (offscreen): the
// player opens it as the program does, one press on the ball at t = 0 and the tracking button;
// every question is answered yes. Each picture is one slice of the window's event loop: its
// time (from one recorded point to the next, in wall-clock time, as the pupil waits) is set
// against `rawMsPerPicture`. Gives 0 when the run reached the film's end.
int benchWindowTracking(const QString& path, const filmgen::ThrowFilmTruth& truth,
                        double rawMsPerPicture);

} // namespace tavo::bench
