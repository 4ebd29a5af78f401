#pragma once

#include <QString>

namespace tavo::bench {

// Times automatic tracking of the ball through the demo film at `path`, which the caller has
// written, against `rawMsPerPicture`, the film's raw decode time per picture measured in the same
// run. Prints its rows; gives 0 on success.
int benchTracking(const QString& path, double rawMsPerPicture);

} // namespace tavo::bench
