#pragma once

#include "core/FilmClock.h"
#include "core/Fraction.h"

namespace tavo {

// How a recording turns a picture into its time t in seconds: by the film's own clock, from
// the picture of t = 0, scaled by the film's average rate over the typed frame rate. While the
// typed rate is the one the program offered for the film (`rateAsOffered`), that factor is
// exactly 1: an even clock then gives (picture - t0) / rate, an uneven one the true times, and
// a slow-motion film given its true capture rate is stretched to it.
struct RecordingTiming {
    const FilmClock* clock = nullptr;
    int t0Picture = 0;
    Fraction rate{25, 1}; // the typed frame rate
    bool rateAsOffered = true;
};

// t of `picture`. The floating-point errors for a rate of 0 (EZeroDivide, or EInvalidOp on the
// picture of t = 0 itself); EMeasureError when the picture or the one of t = 0 has no time of
// its own on the film's clock (it runs backwards there, or names two pictures at one time).
long double recordingTime(const RecordingTiming& timing, int picture);

// The decimals every t of a recording is written with: 2 when every picture's t is a whole
// number of hundredths, else the fewest (at most 6) that write each within 0.05 ms of its
// value with no two pictures sharing a text.
int timeDecimalsFor(const RecordingTiming& timing);

} // namespace tavo
