/*
 * Times a film device in two passes: repeated opens, each on a fresh device, then single forward
 * steps on one device that stays open.
 */
#include "DeviceTimes.h"

#include "BenchSupport.h"
#include "film/FilmDevice.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace tavo::bench {

DeviceTimes measureDeviceTimes(const QString& path) {
    DeviceTimes times;
    std::vector<double> wall, caller;
    for (int i = 0; i < 5; ++i) {
        FilmDevice device;
        const Stopwatch t;
        const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
        device.open(path, kPanel);
        caller.push_back(nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0);
        wall.push_back(t.wallMs());
    }
    times.openWallMs = median(wall);
    times.openCallerCpuMs = median(caller);

    FilmDevice device;
    device.open(path, kPanel);
    const int length = device.length();
    const auto period = std::chrono::milliseconds(40); // the bench films run at 25 per second
    // Leaves room for all 50 steps: with 55 pictures it starts at 4 and ends on 54, the last one.
    device.seek(std::min(length - 51, 7));
    std::vector<double> felt;
    for (int i = 0; i < 50; ++i) {
        // The pause comes before the stopwatch starts, so the figure holds the step alone.
        std::this_thread::sleep_for(period);
        const Stopwatch t;
        device.step(1);
        felt.push_back(t.wallMs());
    }
    times.feltStepMs = median(felt);
    times.feltStepMaxMs = maximum(felt);
    return times;
}

} // namespace tavo::bench
