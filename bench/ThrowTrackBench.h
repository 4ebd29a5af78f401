#pragma once

#include <QString>

namespace tavo::filmgen {
struct ThrowFilmTruth;
}

namespace tavo::bench {

// Times automatic tracking of the ball through the throw film `name` at `path` (written by the
// caller, at the film's own size) from one click at t = 0, against `rawMsPerPicture`, the film's
// raw decode time per picture measured in the same run. Doubtful points are taken as found.
// Prints its rows; gives 0 when the ball was followed to the film's end.
int benchThrowTracking(const QString& name, const QString& path,
                       const filmgen::ThrowFilmTruth& truth, double rawMsPerPicture);

} // namespace tavo::bench
