/*
 * Tells uneven picture times from even ones by comparing each gap with the mean.
 */
#include "film/FilmRate.h"

#include <cmath>

namespace tavo {

bool durationsVary(const std::vector<int64_t>& ascendingTimes, double tolerance) {
    const size_t n = ascendingTimes.size();
    if (n < 3)
        return false;
    const double mean = double(ascendingTimes.back() - ascendingTimes.front()) / double(n - 1);
    if (!(mean > 0))
        return false;
    for (size_t i = 1; i < n; ++i) {
        const double gap = double(ascendingTimes[i] - ascendingTimes[i - 1]);
        // Times 0, 40, 80, 150: mean 50, allowance 10; gaps of 40 pass, 70 varies.
        if (std::abs(gap - mean) > tolerance * mean)
            return true;
    }
    return false;
}

} // namespace tavo
