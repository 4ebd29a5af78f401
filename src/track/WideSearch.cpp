#include "WideSearch.h"

#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// How many of the best half-resolution places are looked at closely (more where some are ruled
// out), and how closely.
constexpr int kCandidates = 3;
constexpr int kFilteredCandidates = 6;
constexpr int kCloseReach = 3;

} // namespace

Peak searchWide(const PictureView& picture, const BodyPattern& pattern, const cv::Mat& templ,
                const cv::Mat& weights, const QRect& centres,
                const std::function<bool(const QPointF&)>& allowed) {
    Peak peak;
    const int radius = pattern.radius();
    const QRect inside = startSearch(peak, picture, centres, radius);
    if (!peak.searched)
        return peak;
    // Half resolution: half pixel i is full pixel origin + 2 i, the template's centre stays one.
    const QRect area = inside.adjusted(-radius, -radius, radius, radius);
    cv::Mat halfArea, halfTempl, halfWeights;
    cv::pyrDown(picture.colours(area), halfArea);
    cv::pyrDown(templ, halfTempl);
    if (!weights.empty())
        cv::pyrDown(weights, halfWeights);
    const BodyPattern coarse(halfTempl, halfWeights);
    const int half = coarse.radius();
    const cv::Size count(halfArea.cols - 2 * half, halfArea.rows - 2 * half);
    if (count.width <= 0 || count.height <= 0)
        return searchPattern(picture, pattern, centres);
    const BodyPattern::Comparison c = coarse.compare(halfArea, cv::Point(half, half), count);
    cv::minMaxLoc(c.correlation, nullptr, &peak.patternScore);

    // The best few places alike in colour and spread, each looked at closely at full resolution.
    cv::Mat open = c.alike();
    const int candidates = allowed ? kFilteredCandidates : kCandidates;
    for (int i = 0; i < candidates && cv::countNonZero(open) > 0; ++i) {
        cv::Point best;
        cv::minMaxLoc(c.correlation, nullptr, nullptr, nullptr, &best, open);
        cv::rectangle(open, cv::Rect(best.x - 2, best.y - 2, 5, 5), cv::Scalar(0), cv::FILLED);
        const QPoint centre(area.x() + 2 * (best.x + half), area.y() + 2 * (best.y + half));
        const QRect close = QRect(centre - QPoint(kCloseReach, kCloseReach),
                                  centre + QPoint(kCloseReach, kCloseReach))
                                .intersected(centres);
        const Peak fine = searchPattern(picture, pattern, close);
        if (fine.searched && fine.score > peak.score && (!allowed || allowed(fine.position))) {
            peak.score = fine.score;
            peak.position = fine.position;
        }
    }
    if (peak.score > -1)
        markEdges(peak,
                  QPoint(int(std::lround(peak.position.x())), int(std::lround(peak.position.y()))),
                  inside, centres);
    return peak;
}

} // namespace tavo::track
