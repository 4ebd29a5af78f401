/*
 * Turns the silent INF and NAN results of floating-point arithmetic into thrown errors, so callers
 * can chain both functions without testing each result.
 */
#include "core/ExtendedMath.h"

#include "core/Errors.h"

#include <cfloat>
#include <cmath>

namespace tavo {

long double checkedDivide(long double numerator, long double denominator) {
    if (std::isnan(numerator) || std::isnan(denominator))
        throw EInvalidOp(messages::invalidOp());
    if (denominator == 0.0L) {
        if (numerator == 0.0L)
            throw EInvalidOp(messages::invalidOp());
        throw EZeroDivide(messages::zeroDivide());
    }
    const long double q = numerator / denominator;
    // An infinite numerator may pass on its infinity; only finite values whose quotient leaves the
    // range overflow.
    if (std::isinf(q) && !std::isinf(numerator))
        throw EOverflow(messages::overflow());
    return q;
}

float storeAsFloat(long double value) {
    if (std::isnan(value))
        throw EInvalidOp(messages::invalidOp());
    const float f = static_cast<float>(value);
    // An infinite input ends here too, since the cast keeps it infinite.
    if (std::isinf(f))
        throw EOverflow(messages::overflow());
    return f;
}

} // namespace tavo
