#pragma once

#include <cstdint>

namespace tavo {

// An exact ratio of two integers, for times and rates that a film's container states as such
// (a time base of 1/90000 s, an average rate of 30000/1001 pictures per second).
struct Fraction {
    int64_t num = 0;
    int64_t den = 1;
};

// a and b stand for the same number (neither denominator may be 0).
bool sameValue(Fraction a, Fraction b);

} // namespace tavo
