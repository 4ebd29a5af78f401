#pragma once

class QString;

namespace tavo::bench {

// Forward steps as the window makes them while a recording is set up, with the trail of 500
// points and the magnifier drawn over each picture, against the same steps without them.
// Prints both medians and their ratio; `raw` is the film's raw decode time per picture (ms).
void measureForwardStepWithOverlays(const QString& path, int from, double raw);

} // namespace tavo::bench
