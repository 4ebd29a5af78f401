#include "BodySprite.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// Summed over the three channels, a change below kNoise is film noise; from kFull on the body
// covers the whole pixel. Between them the body covers part of it (its rim, a faint smear).
constexpr float kNoise = 30;
constexpr float kFull = 90;
// Less cover than this (in whole pixels): nothing to cut.
constexpr double kMinCover = 6;
// A shadow only darkens what lies behind it: the picture there is the background times one
// factor in every channel, off it by at most kShadowOffColour of the change. Darker than
// kShadowDarkest it is more likely a dark body on a light background than a shadow.
constexpr double kShadowOffColour = 0.15;
constexpr double kShadowDarkest = 0.5;
// The body is cut without its shadow only where that leaves at least this share of the cover:
// a grey body on a white wall, whose every pixel darkens the wall, keeps its whole cover.
constexpr double kBodyShare = 0.5;

// The product of two colour changes (blue, green, red) with their brightness counting in full
// and the rest at a quarter: films keep colour at half the resolution, so at the body's rim its
// colour has bled over the neighbouring pixels, while its brightness has not.
double weighted(const cv::Vec3d& a, const cv::Vec3d& b) {
    const double greyA = 0.114 * a[0] + 0.587 * a[1] + 0.299 * a[2];
    const double greyB = 0.114 * b[0] + 0.587 * b[1] + 0.299 * b[2];
    const cv::Vec3d colourA = a - cv::Vec3d(greyA, greyA, greyA);
    const cv::Vec3d colourB = b - cv::Vec3d(greyB, greyB, greyB);
    return 3 * greyA * greyB + 0.25 * colourA.dot(colourB);
}

// Where the body covers a pixel only in part (its rim, a faint smear), the change there is that
// part of the change the body makes where it covers the pixel whole: the change read along the
// colour of the nearest wholly covered pixel laid over this pixel's own background (the ball's
// rim over a white line it lies on changes that line far more than the hedge above it). Capped
// changes would instead count a rim pixel whole wherever the body differs strongly from the
// background, and so move the cover's centre towards the body's darker or more colourful side.
void readRimCover(cv::Mat& cover, const cv::Mat& with, const cv::Mat& behind) {
    cv::Mat whole = cover >= 1;
    cv::erode(whole, whole, cv::Mat());
    if (cv::countNonZero(whole) == 0)
        return;
    cv::Mat distance, nearest;
    cv::distanceTransform(~whole, distance, nearest, cv::DIST_L2, cv::DIST_MASK_5,
                          cv::DIST_LABEL_PIXEL);
    std::vector<cv::Point> wholePixels(size_t(cv::countNonZero(whole)) + 1);
    for (int y = 0; y < whole.rows; ++y)
        for (int x = 0; x < whole.cols; ++x)
            if (whole.at<uchar>(y, x))
                wholePixels[size_t(nearest.at<int>(y, x))] = cv::Point(x, y);
    for (int y = 0; y < cover.rows; ++y)
        for (int x = 0; x < cover.cols; ++x) {
            float& c = cover.at<float>(y, x);
            if (c <= 0 || whole.at<uchar>(y, x))
                continue;
            const cv::Point w = wholePixels[size_t(nearest.at<int>(y, x))];
            const cv::Vec3d full =
                cv::Vec3d(with.at<cv::Vec3f>(w)) - cv::Vec3d(behind.at<cv::Vec3f>(y, x));
            const cv::Vec3d part =
                cv::Vec3d(with.at<cv::Vec3f>(y, x)) - cv::Vec3d(behind.at<cv::Vec3f>(y, x));
            const double contrast = weighted(full, full);
            if (contrast > 0)
                c = float(std::clamp(weighted(part, full) / contrast, 0.0, 1.0));
        }
}

// Where the change from `behind` to `with` is a shadow falling on `behind`.
cv::Mat shadowOf(const cv::Mat& with, const cv::Mat& behind) {
    cv::Mat shadow(with.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < with.rows; ++y)
        for (int x = 0; x < with.cols; ++x) {
            const cv::Vec3d w(with.at<cv::Vec3f>(y, x)), b(behind.at<cv::Vec3f>(y, x));
            const double light = b.dot(b);
            if (light <= 0)
                continue;
            const double factor = w.dot(b) / light;
            const double off = cv::norm(w - factor * b);
            shadow.at<uchar>(y, x) =
                factor >= kShadowDarkest && factor < 1 && off <= kShadowOffColour * cv::norm(w - b);
        }
    return shadow;
}

// Keeps of `cover` only the patch of change that holds the pixel nearest `middle`; false when
// nothing changed.
bool keepNearestPatch(cv::Mat& cover, const cv::Point& middle) {
    cv::Mat labels;
    cv::connectedComponents(cover > 0, labels, 8, CV_32S);
    int body = 0;
    double nearest = 1e9;
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
            if (const int l = labels.at<int>(y, x); l > 0) {
                const double d = std::hypot(x - middle.x, y - middle.y);
                if (d < nearest) {
                    nearest = d;
                    body = l;
                }
            }
    cover.setTo(0, labels != body);
    return body != 0;
}

} // namespace

std::optional<BodySprite> cutBodySprite(const PictureView& withBody, const PictureView& without,
                                        const QPointF& place, int radius) {
    const QRect area = withBody.around(place, radius);
    if (area.width() != 2 * radius + 1 || area.height() != 2 * radius + 1 ||
        without.rect() != withBody.rect())
        return std::nullopt;
    const cv::Mat with = withBody.colours(area), behind = without.colours(area);
    cv::Mat difference, summed;
    cv::absdiff(with, behind, difference);
    cv::transform(difference, summed, cv::Matx13f(1, 1, 1));
    cv::Mat cover = (summed - kNoise) / (kFull - kNoise);
    cover = cv::min(cv::max(cover, 0), 1);

    const cv::Point middle(int(std::floor(place.x())) - area.x(),
                           int(std::floor(place.y())) - area.y());
    // A shadow that moves with the body changes with it, and touching it, it would join the
    // body's patch and pull its centre: on the demo throw the ball's shadow on the track moved
    // the centre of the look cut at rest 3.2 pixels down, and every place with it (without the
    // shadow the tracked flight's RMS error is 0.18 pixels).
    cv::Mat withoutShadow = cover.clone();
    withoutShadow.setTo(0, shadowOf(with, behind));
    if (!keepNearestPatch(cover, middle))
        return std::nullopt;
    if (keepNearestPatch(withoutShadow, middle) &&
        cv::sum(withoutShadow)[0] >= kBodyShare * cv::sum(cover)[0])
        cover = withoutShadow;
    readRimCover(cover, with, behind);
    const cv::Moments m = cv::moments(cover);
    if (m.m00 < kMinCover)
        return std::nullopt;

    // What the body adds: the picture less the part of the background it leaves visible.
    std::vector<cv::Mat> channels;
    cv::split(with, channels);
    std::vector<cv::Mat> behindChannels;
    cv::split(behind, behindChannels);
    const cv::Mat uncovered = cover == 0;
    for (int c = 0; c < 3; ++c) {
        channels[size_t(c)] -= behindChannels[size_t(c)].mul(1 - cover);
        channels[size_t(c)].setTo(0, uncovered);
    }
    channels.push_back(cover);
    BodySprite sprite;
    cv::merge(channels, sprite.look);
    sprite.centre = cv::Point2d(m.m10 / m.m00, m.m01 / m.m00);
    return sprite;
}

} // namespace tavo::track
