#pragma once

#include "core/FilmClock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavo {

// How a film times its own pictures, as its container tells.
struct FilmRate {
    // Pictures per second as FFmpeg reports the stream's average rate; 0 when it names none.
    double average = 0;
    // The time from one picture to the next differs somewhere by more than a fifth from its
    // mean (a phone's variable frame rate): a picture's number then does not tell its time.
    bool durationsVary = false;
    // When each picture was taken; never null for an open film.
    std::shared_ptr<const FilmClock> clock;
};

// True when some gap between neighbouring presentation times (in ascending order) differs
// from the mean gap by more than `tolerance` times the mean. Fewer than two gaps never vary.
bool durationsVary(const std::vector<int64_t>& ascendingTimes, double tolerance = 0.2);

} // namespace tavo
