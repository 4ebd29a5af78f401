#pragma once

#include <QPoint>
#include <cstdint>

namespace tavo {

// Integer arithmetic as the 32-bit registers do it: results wrap around as two's complement.
int32_t wrappingSubtract(int32_t a, int32_t b);
int32_t wrappingSquare(int32_t a);

// t = (position - t0Frame) / fps; the difference wraps, the quotient is extended precision.
// EZeroDivide for fps 0, EInvalidOp when position equals t0Frame as well.
long double recordingTime(int32_t position, int32_t t0Frame, int32_t fps);

// (minuend - subtrahend) * mmPerPixel: the wrapped integer difference times the float, the
// product in extended precision. x is (X - YAxisX) * scale, y is (XAxisY - Y) * scale, so a
// press above the X axis gives a positive y.
long double scaledDifference(int32_t minuend, int32_t subtrahend, float mmPerPixel);

// Millimetres per pixel for a scale of `distance` millimetres between the two end points.
// The distance is rounded to a float first (EOverflow beyond FLT_MAX); the squared length is
// 32-bit integer arithmetic; root and quotient are extended precision, the result a float.
// Both ends on one pixel: EZeroDivide, or EInvalidOp when the distance is 0 too.
float mmPerPixelFor(long double distance, QPoint minEnd, QPoint maxEnd);

} // namespace tavo
