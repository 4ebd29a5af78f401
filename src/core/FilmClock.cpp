/*
 * Builds the even clock and judges stored times: whether a picture's time is its own, and how many
 * gaps are unusual.
 */
#include "core/FilmClock.h"

#include <algorithm>
#include <cstdlib>

namespace tavo {

FilmClock FilmClock::even(int pictureCount, Fraction rate) {
    FilmClock clock;
    clock.pictureCount = pictureCount;
    if (rate.num > 0 && rate.den > 0)
        clock.averageRate = rate;
    // A tick is the reciprocal of the rate: 30000/1001 gives 1001/30000 s.
    clock.timeBase = {clock.averageRate.den, clock.averageRate.num};
    return clock;
}

bool FilmClock::isOrderedAt(int picture) const {
    if (ticks.empty())
        return true;
    if (picture < 0 || picture >= int(ticks.size()))
        return false;
    const size_t p = size_t(picture);
    if (p > 0 && ticks[p - 1] >= ticks[p])
        return false;
    return p + 1 >= ticks.size() || ticks[p] < ticks[p + 1];
}

int FilmClock::irregularGaps() const {
    if (ticks.size() < 3)
        return 0;
    std::vector<int64_t> gaps;
    gaps.reserve(ticks.size() - 1);
    for (size_t i = 1; i < ticks.size(); ++i)
        gaps.push_back(ticks[i] - ticks[i - 1]);
    std::vector<int64_t> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const int64_t usual = sorted[sorted.size() / 2];
    return int(std::count_if(gaps.begin(), gaps.end(), [usual](int64_t gap) {
        // Multiplying by 5 keeps the test in integers: with a usual gap of 3000, 3600 still passes
        // and 3601 counts.
        return std::llabs(gap - usual) * 5 > std::llabs(usual);
    }));
}

} // namespace tavo
