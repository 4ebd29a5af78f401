#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo::testing {

// The errors of tracked places against the truth, as the tracking limits are stated: each
// point's distance, and its signed error along the motion (and, where measured, across it: to
// the motion's right on the picture, whose y grows downwards), all scaled to a 640 pixel film.
struct TrackingErrors {
    std::vector<double> errors;
    std::vector<double> alongs;
    std::vector<double> acrosses;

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
    double meanAlong() const { return mean(alongs); }
    double meanAcross() const { return mean(acrosses); }

private:
    static double mean(const std::vector<double>& values) {
        double sum = 0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0 : sum / double(values.size());
    }
};

} // namespace tavo::testing
