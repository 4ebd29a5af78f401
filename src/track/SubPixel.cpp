#include "SubPixel.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// Below this brightness correlation at the start, brightness does not show the body well enough.
constexpr double kMinBrightnessCorrelation = 0.5;

cv::Mat brightness(const cv::Mat& bgr) {
    cv::Mat out;
    cv::transform(bgr, out, cv::Matx13f(0.114f, 0.587f, 0.299f));
    return out;
}

} // namespace

double weightedCorrelation(const cv::Mat& a, const cv::Mat& b, const cv::Mat& weights) {
    const cv::Mat w = weights.empty() ? cv::Mat(a.size(), CV_32F, cv::Scalar::all(1)) : weights;
    const double total = cv::sum(w)[0];
    if (total <= 0)
        return -1;
    double num = 0, aa = 0, bb = 0;
    std::vector<cv::Mat> ca, cb;
    cv::split(a, ca);
    cv::split(b, cb);
    for (size_t c = 0; c < ca.size(); ++c) {
        const cv::Mat da = ca[c] - cv::sum(ca[c].mul(w))[0] / total;
        const cv::Mat db = cb[c] - cv::sum(cb[c].mul(w))[0] / total;
        const cv::Mat wa = da.mul(w);
        num += wa.dot(db);
        aa += wa.dot(da);
        bb += db.mul(w).dot(db);
    }
    const double den = std::sqrt(aa * bb);
    return den > 1e-9 ? num / den : -1;
}

QPointF refinePeak(const PictureView& picture, const cv::Mat& templ, const cv::Mat& weights,
                   int radius, const QPointF& start) {
    cv::Mat w;
    if (!weights.empty())
        cv::extractChannel(weights, w, 0);
    const cv::Mat templBrightness = brightness(templ);
    auto colourScore = [&](const QPointF& p) {
        return weightedCorrelation(templ, picture.patch(p, radius), w);
    };
    auto brightnessScore = [&](const QPointF& p) {
        return weightedCorrelation(templBrightness, brightness(picture.patch(p, radius)), w);
    };
    if (!picture.patchFits(start, radius))
        return start;
    const bool byBrightness = brightnessScore(start) >= kMinBrightnessCorrelation;
    auto score = [&](const QPointF& p) {
        if (!picture.patchFits(p, radius) || std::abs(p.x() - start.x()) > 1 ||
            std::abs(p.y() - start.y()) > 1)
            return -2.0;
        return byBrightness ? brightnessScore(p) : colourScore(p);
    };

    QPointF p = start;
    double here = score(p);
    for (const double step : {0.5, 0.25, 0.125}) {
        for (const QPointF axis : {QPointF(step, 0), QPointF(0, step)}) {
            double before = score(p - axis), after = score(p + axis);
            // Uphill first, a few steps at most, until the middle is the highest.
            for (int guard = 0; guard < 4 && std::max(before, after) > here; ++guard) {
                if (after > before) {
                    p += axis;
                    before = here;
                    here = after;
                    after = score(p + axis);
                } else {
                    p -= axis;
                    after = here;
                    here = before;
                    before = score(p - axis);
                }
            }
            const double curvature = before - 2 * here + after;
            if (curvature >= 0)
                continue;
            const double offset = std::clamp((before - after) / (2 * curvature), -0.5, 0.5);
            const QPointF moved = p + offset * axis;
            const double there = score(moved);
            if (there >= here) {
                p = moved;
                here = there;
            }
        }
    }
    return p;
}

} // namespace tavo::track
