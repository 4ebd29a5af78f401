/*
 * Reads clocks, reduces lists of timings to one figure and prints aligned rows, with a single
 * file-wide flag choosing between CPU and wall time.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>

namespace tavo::bench {

namespace {
bool gWallClock = false;
} // namespace

double nowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void setWallClock(bool wall) {
    gWallClock = wall;
}

bool wallClock() {
    return gWallClock;
}

// Both clocks are read here, so ms() can choose between them at the moment it is called.
Stopwatch::Stopwatch() : cpu0_(nowMs(CLOCK_PROCESS_CPUTIME_ID)), wall0_(nowMs(CLOCK_MONOTONIC)) {}

double Stopwatch::ms() const {
    return gWallClock ? wallMs() : nowMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0_;
}

double Stopwatch::wallMs() const {
    return nowMs(CLOCK_MONOTONIC) - wall0_;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // The empty case comes first because n / 2 - 1 would wrap around; 4, 1, 3, 2 sorts to 1, 2, 3,
    // 4 and gives (2 + 3) / 2 = 2.5.
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void row(const char* what, double ms, double raw, const char* note) {
    std::printf("  %-46s %9.2f ms  %7.2f x raw  %s\n", what, ms, raw > 0 ? ms / raw : 0, note);
}

void row(const char* what, double ms) {
    std::printf("  %-46s %9.2f ms\n", what, ms);
}

} // namespace tavo::bench
