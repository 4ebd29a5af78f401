/*
 * Bounds the numbers a measurement stores.
 */
#include "core/MeasurementLimits.h"

#include <algorithm>
#include <cmath>

namespace tavo {

double validConfidence(double confidence) {
    // Tested first, since clamp's comparisons would let NAN through.
    if (std::isnan(confidence))
        return 0;
    return std::clamp(confidence, 0.0, 1.0);
}

bool isValidMass(double grams) {
    return std::isfinite(grams) && grams > 0;
}

} // namespace tavo
