#include "BodyCentre.h"

#include "ChangeWeights.h"

#include <cmath>

namespace tavo::track {

namespace {
// Less changed weight than this share of the square: no body to tell.
constexpr double kMinChangedShare = 0.05;
} // namespace

std::optional<QPointF> centreByChange(const PictureView& withBody, const PictureView& without,
                                      const QPointF& near, const QPointF& elsewhere, int radius) {
    if (!withBody.patchFits(near, radius) || !without.patchFits(near, radius))
        return std::nullopt;
    const cv::Mat amount = changeAmount(withBody, without, near, radius);
    // Patch pixel (x, y) is the picture's point near + (x - radius, y - radius).
    const QPointF away = elsewhere - near;
    const double halfway = (away.x() * away.x() + away.y() * away.y()) / 2;
    double sum = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < amount.rows; ++y)
        for (int x = 0; x < amount.cols; ++x) {
            const double dx = x - radius, dy = y - radius;
            if (dx * away.x() + dy * away.y() >= halfway)
                continue;
            const double w = amount.at<float>(y, x);
            sum += w;
            sumX += w * dx;
            sumY += w * dy;
        }
    if (sum < kMinChangedShare * double(amount.total()))
        return std::nullopt;
    return near + QPointF(sumX / sum, sumY / sum);
}

} // namespace tavo::track
