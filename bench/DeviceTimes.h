#pragma once

#include <QString>

namespace tavo::bench {

// What a user waits for through the film device, in wall-clock time: opening a film to its
// first picture (and how much of that the calling thread, the window's thread, spends working),
// and a forward step asked for one frame period after the last one was shown.
struct DeviceTimes {
    double openWallMs = 0;      // median of 5 opens
    double openCallerCpuMs = 0; // CPU time of the calling thread in those opens, median
    double feltStepMs = 0;      // median of 50 forward steps
    double feltStepMaxMs = 0;
};

DeviceTimes measureDeviceTimes(const QString& path);

} // namespace tavo::bench
