#include "SubPixel.h"

#include "HillClimb.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// Below this brightness correlation at the start, brightness does not show the body well enough.
constexpr double kMinBrightnessCorrelation = 0.5;
// Outside the reach, the score is lower than any correlation.
constexpr double kOutside = -2;
// The climb: half, quarter and eighth pixel steps, a few of each at most.
constexpr std::initializer_list<double> kSteps = {0.5, 0.25, 0.125};
constexpr int kMoves = 4;

} // namespace

cv::Mat brightness(const cv::Mat& bgr) {
    cv::Mat out;
    cv::transform(bgr, out, cv::Matx13f(0.114f, 0.587f, 0.299f));
    return out;
}

std::optional<Refined> refinePeak(const PictureView& picture, const BodyPattern& colour,
                                  const BodyPattern& bright, const QPointF& start) {
    const int radius = colour.radius();
    if (!picture.patchFits(start, radius))
        return std::nullopt;
    // The neighbourhood once; every shifted comparison interpolates inside it.
    const QRect area = picture.around(start, radius + 4);
    const cv::Mat colours = picture.colours(area);
    const cv::Mat brights = brightness(colours);
    auto at = [&](const QPointF& p) { return cv::Point2d(p.x() - area.x(), p.y() - area.y()); };
    auto inReach = [&](const QPointF& p) {
        return picture.patchFits(p, radius) && std::abs(p.x() - start.x()) < 1 &&
               std::abs(p.y() - start.y()) < 1;
    };
    auto brightScore = [&](const QPointF& p) {
        return inReach(p) ? bright.sample(brights, at(p)).correlation : kOutside;
    };
    auto colourScore = [&](const QPointF& p) {
        return inReach(p) ? colour.sample(colours, at(p)).correlation : kOutside;
    };
    const QPointF top = brightScore(start) >= kMinBrightnessCorrelation
                            ? climbHill(brightScore, start, kSteps, kMoves)
                            : climbHill(colourScore, start, kSteps, kMoves);
    // A top next to the edge of the reach is no top: the correlation still rises beyond it.
    const double margin = 0.125 + 1e-9;
    if (std::abs(top.x() - start.x()) > 1 - margin || std::abs(top.y() - start.y()) > 1 - margin)
        return std::nullopt;
    return Refined{top, colour.sample(colours, at(top))};
}

} // namespace tavo::track
