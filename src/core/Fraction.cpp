/*
 * Compares by cross-multiplying in 128 bits, where 64-bit factors cannot overflow.
 */
#include "core/Fraction.h"

namespace tavo {

bool sameValue(Fraction a, Fraction b) {
    return static_cast<__int128>(a.num) * b.den == static_cast<__int128>(b.num) * a.den;
}

} // namespace tavo
