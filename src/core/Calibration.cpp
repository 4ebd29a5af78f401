#include "core/Calibration.h"

#include "core/Errors.h"
#include "core/ExtendedMath.h"

#include <cmath>

namespace tavo {

namespace {
// Unsigned arithmetic wraps without undefined behaviour; converting back to int32_t is
// two's complement on every compiler this program is built with (and defined since C++20).
int32_t fromBits(uint32_t bits) {
    return static_cast<int32_t>(bits);
}
} // namespace

int32_t wrappingSubtract(int32_t a, int32_t b) {
    return fromBits(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t wrappingSquare(int32_t a) {
    const uint32_t bits = static_cast<uint32_t>(a);
    return fromBits(bits * bits);
}

long double recordingTime(int32_t position, int32_t t0Frame, int32_t fps) {
    const int32_t frames = wrappingSubtract(position, t0Frame);
    return checkedDivide(static_cast<long double>(frames), static_cast<long double>(fps));
}

long double scaledDifference(int32_t minuend, int32_t subtrahend, float mmPerPixel) {
    const int32_t pixels = wrappingSubtract(minuend, subtrahend);
    return static_cast<long double>(pixels) * static_cast<long double>(mmPerPixel);
}

float mmPerPixelFor(long double distance, QPoint minEnd, QPoint maxEnd) {
    const float storedDistance = storeAsFloat(distance);
    const int32_t dy = wrappingSubtract(maxEnd.y(), minEnd.y());
    const int32_t dx = wrappingSubtract(maxEnd.x(), minEnd.x());
    const uint32_t sumBits =
        static_cast<uint32_t>(wrappingSquare(dy)) + static_cast<uint32_t>(wrappingSquare(dx));
    const int32_t s = fromBits(sumBits);
    // A sum that wrapped below zero has no real root.
    if (s < 0)
        throw EInvalidOp(messages::invalidOp());
    const long double root = std::sqrt(static_cast<long double>(s));
    return storeAsFloat(checkedDivide(static_cast<long double>(storedDistance), root));
}

} // namespace tavo
