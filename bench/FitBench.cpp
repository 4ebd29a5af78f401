/*
 * Times curve fits on synthetic data, then the series derived from a moving body. Each model gets
 * one data set that suits its shape, built before the clock starts and reused for its 20 runs. All
 * times are wall-clock time, whichever clock the run has chosen.
 */
#include "FitBench.h"

#include "BenchSupport.h"
#include "core/DerivedSeries.h"
#include "core/fit/FitModel.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace tavo::bench {

namespace {

// 2 000 points at 100 pictures per second of a damped swing, its speed as an approach, or a
// throw for the polynomials, with noise of a click.
std::vector<TimedValue> points(FitModel model) {
    // The fixed seed gives every call the same noise, so figures from different runs of the bench
    // compare like with like.
    std::mt19937 random{7};
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<TimedValue> p;
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.01;
        double v = 0.0;
        switch (model) {
        case FitModel::Line:
        case FitModel::Parabola:
            // The straight line is fitted to this curved throw too; at t = 10 it stands at 100 +
            // 3000 - 4900 = -1800.
            v = 100 + 300 * t - 49 * t * t;
            break;
        case FitModel::Harmonic:
        case FitModel::DampedOscillation:
            v = 90 * std::exp(-0.05 * t) * std::sin(2 * M_PI * t / 1.56 + 0.3) + 4;
            break;
        case FitModel::ExponentialApproach:
            // Rises from 0 towards 1962; after 3 seconds it has covered about 63 % of the way,
            // some 1240.
            v = 1962 * (1 - std::exp(-t / 3.0));
            break;
        }
        p.push_back({t, v + noise(random)});
    }
    return p;
}

} // namespace

void measureFits() {
    std::printf("Fits over 2 000 points (median and longest of 20 runs):\n");
    const std::pair<FitModel, const char*> models[] = {
        {FitModel::Line, "straight line"},
        {FitModel::Parabola, "parabola"},
        {FitModel::Harmonic, "harmonic oscillation"},
        {FitModel::DampedOscillation, "damped oscillation"},
        {FitModel::ExponentialApproach, "exponential approach"},
    };
    for (const auto& [model, name] : models) {
        const std::vector<TimedValue> data = points(model);
        std::vector<double> times;
        bool converged = true;
        for (int run = 0; run < 20; ++run) {
            const Stopwatch watch;
            // The fit stands left of && so that it runs even after an earlier run failed to
            // converge; the other way round, short-circuiting would skip it and time nothing. One
            // failure is enough to mark the row.
            converged = FitCurve(data, model).converged() && converged;
            times.push_back(watch.wallMs());
        }
        std::printf("  %-46s %9.3f ms  (longest %.3f ms)%s\n", name, median(times), maximum(times),
                    converged ? "" : "  NOT CONVERGED");
    }
    // The derived series of 2 000 samples.
    std::vector<BodySample> samples;
    for (int i = 0; i < 2000; ++i)
        samples.push_back({i, i * 0.01, 300 * std::sin(i * 0.04), -200 * std::cos(i * 0.04)});
    std::vector<double> times;
    size_t values = 0;
    for (int run = 0; run < 20; ++run) {
        const Stopwatch watch;
        const MotionSeries m = DeriveMotion(samples);
        const EnergySeries e = DeriveEnergies(samples, 100, 9.81);
        const PivotSeries a = DeriveAngles(samples, 0, 300);
        times.push_back(watch.wallMs());
        // Counted after the time is taken; printing the sum also puts the derived results to use.
        values = m.vx.size() + e.total.size() + a.angle.size();
    }
    std::printf("  %-46s %9.3f ms  (longest %.3f ms, %zu values)\n", "velocities, energies, angles",
                median(times), maximum(times), values);
}

} // namespace tavo::bench
