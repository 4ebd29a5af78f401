#pragma once

#include <optional>

namespace tavo {

// The values a measurement may hold. They are made valid where they are made (a tracked
// point's confidence, a typed mass), the measurement file writes only such values, and its
// reader takes them, so a file Tavo writes is always a file Tavo reads.

// A tracked place's confidence lies in [0, 1]: a template correlation can come out a rounding
// step above 1 on identical pixels, or below 0 on a place the pupil confirmed anyway.
double validConfidence(double confidence);

// A body's mass in grams: finite and greater than 0.
bool isValidMass(double grams);

} // namespace tavo
