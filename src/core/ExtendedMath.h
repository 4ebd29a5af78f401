#pragma once

#include <cstdint>

namespace tavo {

// Arithmetic in 80-bit extended precision that reports division by zero, 0 / 0 and overflow of
// a 32-bit float as the program's floating-point errors, instead of producing INF or NAN.

// numerator / denominator; EZeroDivide for x / 0 with x != 0, EInvalidOp for 0 / 0.
long double checkedDivide(long double numerator, long double denominator);

// Rounds to a 32-bit float as a store does; EOverflow when the value lies beyond FLT_MAX.
// Values too small for a float become 0 or a denormal without error.
float storeAsFloat(long double value);

} // namespace tavo
