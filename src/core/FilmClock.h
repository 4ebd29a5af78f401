#pragma once

#include "core/Fraction.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavo {

// When each picture of a film was taken: its presentation time as the film's container stores
// it, in ticks of an exact time base. A film whose container keeps no times runs on an even
// clock of its average rate, picture n at n ticks of 1 / rate.
struct FilmClock {
    int pictureCount = 0;
    // The pictures' times in display order, in ticks of `timeBase`; empty for an even clock.
    std::vector<int64_t> ticks;
    Fraction timeBase{1, 25};    // seconds per tick
    Fraction averageRate{25, 1}; // pictures per second, as the film's stream names it

    // An even clock of `rate` pictures per second (25 when the film names none).
    static FilmClock even(int pictureCount, Fraction rate);

    bool fromContainer() const { return !ticks.empty(); }
    // The time of `picture` in ticks; the picture's number on an even clock.
    int64_t tick(int picture) const { return ticks.empty() ? picture : ticks[size_t(picture)]; }
    // The picture's time lies strictly after its predecessor's and before its successor's, so
    // it names this picture alone. Always so on an even clock.
    bool isOrderedAt(int picture) const;
    // Gaps between neighbouring pictures that differ by more than a fifth from the usual gap
    // (the median): skipped or late pictures of a phone's clock.
    int irregularGaps() const;
    int gapCount() const { return pictureCount > 1 ? pictureCount - 1 : 0; }
};

} // namespace tavo
