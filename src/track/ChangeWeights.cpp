#include "ChangeWeights.h"

#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// Summed over the three channels, a change below kNoise is film noise (MPEG-1 pictures of a
// still background differ by up to about 50 near sharp edges), above kSure it is the body.
constexpr float kNoise = 40;
constexpr float kSure = 120;
// Fewer changed pixels than this share of the square: the motion tells nothing.
constexpr double kMinChangedShare = 0.08;
// How many pixels of the body's rim are left out.
constexpr int kRimWidth = 2;

} // namespace

cv::Mat changeAmount(const PictureView& before, const PictureView& after, const QPointF& centre,
                     int radius) {
    cv::Mat difference;
    cv::absdiff(before.patch(centre, radius), after.patch(centre, radius), difference);
    cv::Mat summed;
    cv::transform(difference, summed, cv::Matx13f(1, 1, 1));
    cv::Mat weights = (summed - kNoise) / (kSure - kNoise);
    cv::min(cv::max(weights, 0), 1, weights);
    return weights;
}

cv::Mat changeWeights(const PictureView& before, const PictureView& after, const QPointF& centre,
                      int radius) {
    cv::Mat weights = changeAmount(before, after, centre, radius);
    // The body's rim changes less than its inside; one pixel more keeps it in.
    const double minWeight = kMinChangedShare * double(weights.total());
    if (cv::sum(weights)[0] < minWeight)
        return {};
    // The body's rim takes its colours partly from the background (the film's colour is kept at
    // half resolution, and a fast body is blurred), so it changes with the background behind
    // it: only the body's core counts, as far in as the body is large enough for.
    for (int shrink = kRimWidth; shrink > 0; --shrink) {
        cv::Mat core;
        cv::erode(weights, core, cv::Mat(), cv::Point(-1, -1), shrink);
        if (cv::sum(core)[0] >= minWeight) {
            weights = core;
            break;
        }
    }
    return weights;
}

} // namespace tavo::track
