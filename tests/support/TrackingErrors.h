#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo::testing {

// The errors of tracked places against the truth, as the tracking limits are stated: each
// point's distance, and its signed error along the motion, both scaled to a 640 pixel film.
struct TrackingErrors {
    std::vector<double> errors;
    std::vector<double> alongs;

    double rms() const {
        double sum = 0;
        for (double e : errors)
            sum += e * e;
        return std::sqrt(sum / double(errors.size()));
    }
    // The share of the points within `limit`.
    double within(double limit) const {
        return double(std::count_if(errors.begin(), errors.end(),
                                    [&](double e) { return e <= limit; })) /
               double(errors.size());
    }
    double worst() const { return *std::max_element(errors.begin(), errors.end()); }
    double meanAlong() const {
        double sum = 0;
        for (double a : alongs)
            sum += a;
        return sum / double(alongs.size());
    }
};

} // namespace tavo::testing
