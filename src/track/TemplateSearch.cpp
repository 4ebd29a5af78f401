#include "TemplateSearch.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// How far apart (Euclidean, in 0..255 levels of red, green and blue) the mean colours of the
// body's pixels may lie on the template and on a place that matches it.
constexpr double kColourTolerance = 60;

// The offset of a parabola's vertex through (-1, left), (0, centre), (1, right) from 0.
double parabolaVertex(float left, float centre, float right) {
    const double curvature = double(left) - 2.0 * centre + right;
    if (curvature >= 0) // not a maximum: keep the pixel
        return 0;
    return std::clamp((double(left) - right) / (2 * curvature), -0.5, 0.5);
}

// The places whose mean colour under the body's pixels lies within kColourTolerance of the
// template's.
cv::Mat sameColour(const cv::Mat& area, const cv::Mat& templ, const cv::Mat& weights,
                   cv::Size places) {
    const cv::Mat w =
        weights.empty() ? cv::Mat(templ.size(), templ.type(), cv::Scalar::all(1)) : weights;
    const double total = std::max(cv::sum(w)[0], 1e-6);
    cv::Mat kernel;
    cv::extractChannel(w, kernel, 0);
    kernel /= total;
    const cv::Scalar target = cv::sum(templ.mul(w)) / total;
    cv::Mat means;
    cv::filter2D(area, means, CV_32F, kernel, cv::Point(0, 0), 0, cv::BORDER_CONSTANT);
    means = means(cv::Rect(cv::Point(0, 0), places));
    cv::Mat difference = means - target;
    cv::Mat squared;
    cv::transform(difference.mul(difference), squared, cv::Matx13f(1, 1, 1));
    cv::Mat allowed;
    cv::compare(squared, kColourTolerance * kColourTolerance, allowed, cv::CMP_LE);
    return allowed;
}

} // namespace

Peak searchTemplate(const PictureView& picture, const cv::Mat& templ, const cv::Mat& weights,
                    int radius, const QRect& centres) {
    Peak peak;
    const QRect fits = picture.rect().adjusted(radius, radius, -radius, -radius);
    const QRect inside = centres.intersected(fits);
    if (inside.isEmpty()) {
        peak.atPictureEdge = true;
        return peak;
    }
    peak.searched = true;
    const cv::Mat area = picture.colours(inside.adjusted(-radius, -radius, radius, radius));
    cv::Mat result;
    cv::matchTemplate(area, templ, result, cv::TM_CCOEFF_NORMED, weights);
    // Flat pictures (no variance under the template) give no number: they match nothing.
    cv::patchNaNs(result, -1);
    cv::minMaxLoc(result, nullptr, &peak.patternScore);
    const cv::Mat allowed = sameColour(area, templ, weights, result.size());
    cv::Point best;
    double bestScore = -1;
    if (cv::countNonZero(allowed) == 0)
        return peak;
    cv::minMaxLoc(result, nullptr, &bestScore, nullptr, &best, allowed);
    peak.score = bestScore;

    const int lastX = result.cols - 1, lastY = result.rows - 1;
    double dx = 0, dy = 0;
    if (best.x > 0 && best.x < lastX)
        dx = parabolaVertex(result.at<float>(best.y, best.x - 1), result.at<float>(best.y, best.x),
                            result.at<float>(best.y, best.x + 1));
    if (best.y > 0 && best.y < lastY)
        dy = parabolaVertex(result.at<float>(best.y - 1, best.x), result.at<float>(best.y, best.x),
                            result.at<float>(best.y + 1, best.x));
    peak.position = QPointF(inside.x() + best.x + dx, inside.y() + best.y + dy);

    // Which sides of the candidates the best place touches, and whether the picture cut them.
    const bool left = best.x == 0, right = best.x == lastX;
    const bool top = best.y == 0, bottom = best.y == lastY;
    const bool cutLeft = inside.left() > centres.left(), cutRight = inside.right() < centres.right();
    const bool cutTop = inside.top() > centres.top();
    const bool cutBottom = inside.bottom() < centres.bottom();
    peak.atPictureEdge = (left && cutLeft) || (right && cutRight) || (top && cutTop) ||
                         (bottom && cutBottom);
    peak.atSearchEdge = (left && !cutLeft) || (right && !cutRight) || (top && !cutTop) ||
                        (bottom && !cutBottom);
    return peak;
}

} // namespace tavo::track
