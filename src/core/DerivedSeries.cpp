/*
 * Derives velocity, acceleration, energy and pivot-angle curves from one body's samples. Each
 * function first sorts its own copy by time, because the differences need neighbours with rising
 * times. Motion and energies share the same central differences, so both leave out the
 * velocity-based values at the first and last sample and wherever two neighbouring times coincide.
 */
#include "core/DerivedSeries.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

constexpr double kMillimetre = 1e-3; // m
constexpr double kGram = 1e-3;       // kg

std::vector<BodySample> inTimeOrder(std::vector<BodySample> samples) {
    std::stable_sort(samples.begin(), samples.end(),
                     [](const BodySample& a, const BodySample& b) { return a.t < b.t; });
    return samples;
}

// The central first difference and the central second difference at sample i (0 < i < n − 1).
bool differences(const std::vector<BodySample>& s, size_t i, double& vx, double& vy, double& ax,
                 double& ay) {
    const double before = s[i].t - s[i - 1].t;
    const double after = s[i + 1].t - s[i].t;
    if (!(before > 0) || !(after > 0))
        return false;
    vx = (s[i + 1].x - s[i - 1].x) / (before + after);
    vy = (s[i + 1].y - s[i - 1].y) / (before + after);
    // Twice the change between the two one-sided slopes over the whole span, which allows unequal
    // gaps: x = 0, 1, 9 at t = 0, 1, 3 has slopes 1 and 4, so 2 * (4 - 1) / 3 = 2.
    ax = 2 * ((s[i + 1].x - s[i].x) / after - (s[i].x - s[i - 1].x) / before) / (before + after);
    ay = 2 * ((s[i + 1].y - s[i].y) / after - (s[i].y - s[i - 1].y) / before) / (before + after);
    return true;
}

} // namespace

MotionSeries DeriveMotion(std::vector<BodySample> samples) {
    samples = inTimeOrder(std::move(samples));
    MotionSeries m;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        double vx, vy, ax, ay;
        if (!differences(samples, i, vx, vy, ax, ay))
            continue;
        const double t = samples[i].t;
        m.vx.push_back({t, vx});
        m.vy.push_back({t, vy});
        m.speed.push_back({t, std::hypot(vx, vy)});
        m.ax.push_back({t, ax});
        m.ay.push_back({t, ay});
    }
    return m;
}

EnergySeries DeriveEnergies(std::vector<BodySample> samples, double massGrams, double gravity) {
    samples = inTimeOrder(std::move(samples));
    const double mass = massGrams * kGram;
    EnergySeries e;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Needs no neighbours, so it is stored before the check below; the potential series can
        // therefore be longer than the other two, and points must be matched by time, not index.
        const double potential = mass * gravity * samples[i].y * kMillimetre;
        e.potential.push_back({samples[i].t, potential});
        double vx, vy, ax, ay;
        if (i == 0 || i + 1 == samples.size() || !differences(samples, i, vx, vy, ax, ay))
            continue;
        const double speed = std::hypot(vx, vy) * kMillimetre;
        const double kinetic = mass * speed * speed / 2;
        e.kinetic.push_back({samples[i].t, kinetic});
        e.total.push_back({samples[i].t, kinetic + potential});
    }
    return e;
}

PivotSeries DeriveAngles(std::vector<BodySample> samples, double pivotX, double pivotY) {
    samples = inTimeOrder(std::move(samples));
    PivotSeries p;
    for (const BodySample& s : samples) {
        const double dx = s.x - pivotX, dy = s.y - pivotY;
        // On the pivot there is no direction; skipping the radius too keeps both series in step.
        if (dx == 0 && dy == 0)
            continue;
        // Straight down is −y: the angle from there, turning towards +x.
        double degrees = std::atan2(dx, -dy) * 180.0 / M_PI;
        // Keeps the range at (-180, 180]: a point barely left of straight up can round to -180 and
        // becomes 180. Level with the pivot on the +x side is 90.
        if (degrees <= -180)
            degrees += 360;
        p.angle.push_back({s.t, degrees});
        p.radius.push_back({s.t, std::hypot(dx, dy)});
    }
    return p;
}

} // namespace tavo
