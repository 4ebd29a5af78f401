#include "TemplateSearch.h"

#include <algorithm>

namespace tavo::track {

namespace {

// The offset of a parabola's vertex through (-1, left), (0, centre), (1, right) from 0.
double parabolaVertex(float left, float centre, float right) {
    const double curvature = double(left) - 2.0 * centre + right;
    if (curvature >= 0) // not a maximum: keep the pixel
        return 0;
    return std::clamp((double(left) - right) / (2 * curvature), -0.5, 0.5);
}

} // namespace

Peak searchPattern(const PictureView& picture, const BodyPattern& pattern, const QRect& centres) {
    Peak peak;
    const int radius = pattern.radius();
    const QRect fits = picture.rect().adjusted(radius, radius, -radius, -radius);
    const QRect inside = centres.intersected(fits);
    if (inside.isEmpty()) {
        peak.atPictureEdge = true;
        return peak;
    }
    peak.searched = true;
    const cv::Mat area = picture.colours(inside.adjusted(-radius, -radius, radius, radius));
    const BodyPattern::Comparison c =
        pattern.compare(area, cv::Point(radius, radius), cv::Size(inside.width(), inside.height()));
    const cv::Mat& result = c.correlation;
    cv::minMaxLoc(result, nullptr, &peak.patternScore);
    const cv::Mat allowed = c.alike();
    if (cv::countNonZero(allowed) == 0)
        return peak;
    cv::Point best;
    cv::minMaxLoc(result, nullptr, &peak.score, nullptr, &best, allowed);

    const int lastX = result.cols - 1, lastY = result.rows - 1;
    double dx = 0, dy = 0;
    if (best.x > 0 && best.x < lastX)
        dx = parabolaVertex(result.at<float>(best.y, best.x - 1), result.at<float>(best.y, best.x),
                            result.at<float>(best.y, best.x + 1));
    if (best.y > 0 && best.y < lastY)
        dy = parabolaVertex(result.at<float>(best.y - 1, best.x), result.at<float>(best.y, best.x),
                            result.at<float>(best.y + 1, best.x));
    peak.position = QPointF(inside.x() + best.x + dx, inside.y() + best.y + dy);

    markEdges(peak, QPoint(inside.x() + best.x, inside.y() + best.y), inside, centres);
    return peak;
}

void markEdges(Peak& peak, const QPoint& best, const QRect& inside, const QRect& centres) {
    const bool left = best.x() == inside.left(), right = best.x() == inside.right();
    const bool top = best.y() == inside.top(), bottom = best.y() == inside.bottom();
    const bool cutLeft = inside.left() > centres.left();
    const bool cutRight = inside.right() < centres.right();
    const bool cutTop = inside.top() > centres.top();
    const bool cutBottom = inside.bottom() < centres.bottom();
    peak.atPictureEdge =
        (left && cutLeft) || (right && cutRight) || (top && cutTop) || (bottom && cutBottom);
    peak.atSearchEdge =
        (left && !cutLeft) || (right && !cutRight) || (top && !cutTop) || (bottom && !cutBottom);
}

} // namespace tavo::track
