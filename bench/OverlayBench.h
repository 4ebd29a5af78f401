#pragma once

#include <functional>

class QString;

namespace tavo {

// Times `work` in milliseconds, by the benchmark's clock.
using TimeMs = std::function<double(const std::function<void()>& work)>;

// Forward steps as the window makes them while a recording is set up, with the trail of 500
// points and the magnifier drawn over each picture, against the same steps without them.
// Prints both medians and their ratio; `raw` is the film's raw decode time per picture (ms).
void measureForwardStepWithOverlays(const QString& path, int from, double raw,
                                    const TimeMs& timeMs);

} // namespace tavo
