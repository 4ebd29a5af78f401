#pragma once

#include <QSize>
#include <ctime>
#include <vector>

namespace tavo::bench {

// The player fits larger films into a panel of this size.
inline constexpr QSize kPanel(848, 525);

// Now by `clock` (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID, ...), in milliseconds.
double nowMs(clockid_t clock);

// The clock of the run's figures. The machine may be shared: CPU time of this process (all its
// threads) is the steadier figure and the default; wall-clock time on request.
void setWallClock(bool wall);
bool wallClock();

// Measures from its construction in the run's clock, and in wall-clock time alongside.
class Stopwatch {
public:
    Stopwatch();
    double ms() const;     // in the run's clock
    double wallMs() const; // always wall-clock time

private:
    double cpu0_ = 0;
    double wall0_ = 0;
};

// The middle value; for an even count, the mean of the two middle values. 0 for none.
double median(std::vector<double> values);
double maximum(const std::vector<double>& values); // 0 for none

// One line of figures: `ms` and its ratio to `raw`, the raw decode time per picture.
void row(const char* what, double ms, double raw, const char* note = "");
// One line with a time alone.
void row(const char* what, double ms);

} // namespace tavo::bench
