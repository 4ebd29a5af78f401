/*
 * Combines the separately sampled paths of several bodies into quantities of the whole system. The
 * per-picture functions add each body's share into a map keyed by frame, then keep the frames
 * whose count of shares equals the number of bodies. That count stands for "every body" only while
 * a path has at most one sample per picture. The map's order puts results in ascending frames.
 */
#include "core/BodyMotion.h"

#include <algorithm>
#include <map>

namespace tavo {

namespace {

// g * mm/s in kg * m/s.
constexpr double kGramMillimetre = 1e-6;

std::vector<BodySample> inFrameOrder(std::vector<BodySample> samples) {
    std::stable_sort(samples.begin(), samples.end(),
                     [](const BodySample& a, const BodySample& b) { return a.frame < b.frame; });
    return samples;
}

// What the bodies give to one picture, and how many gave.
struct FrameSums {
    double t = 0.0;
    // Mass times coordinate for the centre; for the momentum, x holds kg * m/s and y stays 0.
    double x = 0.0;
    double y = 0.0;
    size_t bodies = 0;
};

} // namespace

std::vector<BodySample> CentreOfMass(const std::vector<BodyPath>& bodies) {
    double totalMass = 0.0;
    for (const BodyPath& body : bodies)
        totalMass += body.massGrams;
    // The negated comparison also turns away a NaN total.
    if (bodies.empty() || !(totalMass > 0.0))
        return {};
    std::map<int, FrameSums> frames;
    for (const BodyPath& body : bodies) {
        for (const BodySample& s : body.samples) {
            FrameSums& sums = frames[s.frame];
            sums.t = s.t;
            sums.x += body.massGrams * s.x;
            sums.y += body.massGrams * s.y;
            ++sums.bodies;
        }
    }
    std::vector<BodySample> centre;
    for (const auto& [frame, sums] : frames)
        if (sums.bodies == bodies.size())
            centre.push_back({frame, sums.t, sums.x / totalMass, sums.y / totalMass});
    return centre;
}

std::vector<FrameValue> TotalMomentumX(const std::vector<BodyPath>& bodies) {
    if (bodies.empty())
        return {};
    std::map<int, FrameSums> frames;
    for (const BodyPath& body : bodies) {
        const std::vector<BodySample> s = inFrameOrder(body.samples);
        // The end samples lack a neighbour and give no velocity; i + 1 on the left keeps an empty
        // path from wrapping size_t.
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            const double dt = s[i + 1].t - s[i - 1].t;
            // A skipped sample is not counted, so its picture drops out of the total.
            if (!(dt > 0.0))
                continue;
            FrameSums& sums = frames[s[i].frame];
            sums.t = s[i].t;
            // 200 g moving 30 mm in 0.1 s gives 200 * 30 / 0.1 * 1e-6 = 0.06 kg * m/s.
            sums.x += body.massGrams * (s[i + 1].x - s[i - 1].x) / dt * kGramMillimetre;
            ++sums.bodies;
        }
    }
    std::vector<FrameValue> momentum;
    for (const auto& [frame, sums] : frames)
        if (sums.bodies == bodies.size())
            momentum.push_back({frame, sums.t, sums.x});
    return momentum;
}

std::optional<double> MomentumOfLines(const std::vector<double>& massesGrams,
                                      const std::vector<std::optional<PolynomialFit>>& xLines) {
    if (massesGrams.empty() || massesGrams.size() != xLines.size())
        return std::nullopt;
    double momentum = 0.0;
    for (size_t i = 0; i < xLines.size(); ++i) {
        if (!xLines[i])
            return std::nullopt;
        momentum += massesGrams[i] * xLines[i]->coefficients[1] * kGramMillimetre;
    }
    return momentum;
}

} // namespace tavo
