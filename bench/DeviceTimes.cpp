#include "DeviceTimes.h"

#include "film/FilmDevice.h"

#include <algorithm>
#include <ctime>
#include <thread>
#include <vector>

namespace tavo::bench {
namespace {

double nowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

DeviceTimes measureDeviceTimes(const QString& path, QSize panel) {
    DeviceTimes times;
    std::vector<double> wall, caller;
    for (int i = 0; i < 5; ++i) {
        FilmDevice device;
        const double wall0 = nowMs(CLOCK_MONOTONIC);
        const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
        device.open(path, panel);
        caller.push_back(nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0);
        wall.push_back(nowMs(CLOCK_MONOTONIC) - wall0);
    }
    times.openWallMs = medianOf(wall);
    times.openCallerCpuMs = medianOf(caller);

    FilmDevice device;
    device.open(path, panel);
    const int length = device.length();
    const auto period = std::chrono::milliseconds(40); // the bench films run at 25 per second
    device.seek(std::min(length - 51, 7));
    std::vector<double> felt;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(period);
        const double t0 = nowMs(CLOCK_MONOTONIC);
        device.step(1);
        felt.push_back(nowMs(CLOCK_MONOTONIC) - t0);
    }
    times.feltStepMs = medianOf(felt);
    times.feltStepMaxMs = *std::max_element(felt.begin(), felt.end());
    return times;
}

} // namespace tavo::bench
