/*
 * Finds the centre where a pattern matches the picture best and refines it below the pixel.
 * searchPattern has startSearch cut the candidates to those that fit, compares them in one go and
 * gives the winner to markEdges, which needs the cut and the uncut rectangle to tell whose side
 * the winner lies on.
 */
#include "TemplateSearch.h"

#include "Parabola.h"

namespace tavo::track {

Peak searchPattern(const PictureView& picture, const BodyPattern& pattern, const QRect& centres) {
    Peak peak;
    const int radius = pattern.radius();
    const QRect inside = startSearch(peak, picture, centres, radius);
    if (!peak.searched)
        return peak;
    // Widened by the radius, so that result (0, 0) stands for the top left centre of `inside`.
    const cv::Mat area = picture.colours(inside.adjusted(-radius, -radius, radius, radius));
    const BodyPattern::Comparison c =
        pattern.compare(area, cv::Point(radius, radius), cv::Size(inside.width(), inside.height()));
    const cv::Mat& result = c.correlation;
    // Taken without the mask, so it is set even when no place is alike and the score stays -1.
    cv::minMaxLoc(result, nullptr, &peak.patternScore);
    const cv::Mat allowed = c.alike();
    if (cv::countNonZero(allowed) == 0)
        return peak;
    cv::Point best;
    cv::minMaxLoc(result, nullptr, &peak.score, nullptr, &best, allowed);

    // On a border one neighbour is missing, so the offset there stays 0.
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

QRect startSearch(Peak& peak, const PictureView& picture, const QRect& centres, int radius) {
    const QRect inside = picture.centresInside(centres, radius);
    peak.searched = !inside.isEmpty();
    peak.atPictureEdge = !peak.searched;
    return inside;
}

// With centres from x = 0 and inside from x = 7, a best x of 7 is at the picture's edge; with both
// from 7, at the search edge. A corner can set both flags.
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
