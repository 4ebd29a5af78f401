#include "BodyTracker.h"

#include "ChangeWeights.h"
#include "Prediction.h"
#include "SubPixel.h"
#include "TemplateSearch.h"

#include <algorithm>
#include <cmath>

namespace tavo::track {

// Two templates: the first one, cut where the tracking started, and a running one that follows
// the body's look (turning, blurring) from confirmed points. The running one finds the body;
// the first one then re-aligns it, because a template cut at each found point carries that
// point's small error on to the next picture, and such errors add up.
// The weights say which of the template's pixels are the body (see changeWeights).
struct BodyTracker::Template {
    cv::Mat anchor;
    cv::Mat running;
    cv::Mat bodyWeights; // as the body's last motion showed it
};

namespace {

QPoint roundedPoint(const QPointF& p) {
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

// The candidate centres from the smallest box holding `a` and `b`, widened by `margin`.
QRect centresAround(const QPointF& a, const QPointF& b, int margin) {
    const QPoint pa = roundedPoint(a), pb = roundedPoint(b);
    return QRect(QPoint(std::min(pa.x(), pb.x()), std::min(pa.y(), pb.y())),
                 QPoint(std::max(pa.x(), pb.x()), std::max(pa.y(), pb.y())))
        .adjusted(-margin, -margin, margin, margin);
}

bool found(const Peak& peak, double minScore) {
    return peak.searched && peak.score >= minScore && !peak.atPictureEdge && !peak.atSearchEdge;
}

} // namespace

BodyTracker::BodyTracker(const TrackerSettings& settings)
    : settings_(settings), template_(std::make_unique<Template>()) {}

BodyTracker::~BodyTracker() = default;

StopReason BodyTracker::start(const QImage& picture, const std::vector<TrackPoint>& points) {
    points_.clear();
    lastPicture_ = QImage();
    template_->bodyWeights.release();
    if (points.empty() || picture.isNull())
        return StopReason::WeakMatch;
    const PictureView view(picture);
    if (!view.patchFits(points.back().position, settings_.templateRadius))
        return StopReason::LeavesPicture;
    points_ = points;
    lastPicture_ = picture;
    template_->anchor = view.patch(points.back().position, settings_.templateRadius);
    template_->running = template_->anchor.clone();
    return StopReason::None;
}

TrackStep BodyTracker::find(const QImage& picture, int frame) const {
    TrackStep step;
    step.point.frame = frame;
    if (points_.empty() || frame <= points_.back().frame) {
        step.stop = StopReason::EndOfFilm;
        return step;
    }
    const Prediction prediction = predictPosition(points_, frame);
    step.predicted = prediction.position;
    const PictureView view(picture);
    const int r = settings_.templateRadius;
    const QPointF last = points_.back().position;
    const cv::Mat weights = bodyWeights(view);

    // Near the prediction first, then ever wider around the way from the last point to it: a
    // body that stops, bounces or is kicked off leaves its predicted path.
    Peak peak;
    if (prediction.pointsUsed >= 3)
        peak = searchTemplate(view, template_->running, weights, r,
                              centresAround(prediction.position, prediction.position,
                                            settings_.nearMargin));
    if (!found(peak, settings_.minScore) && prediction.pointsUsed >= 2)
        peak = searchTemplate(view, template_->running, weights, r,
                              centresAround(last, prediction.position, settings_.wideMargin));
    if (!found(peak, settings_.minScore))
        peak = searchTemplate(view, template_->running, weights, r,
                              centresAround(last, prediction.position, settings_.firstMargin));
    step.score = peak.score;
    step.patternScore = peak.patternScore;
    if (!found(peak, settings_.minScore)) {
        const QRectF fits = QRectF(view.rect()).adjusted(r, r, -r, -r);
        step.stop = peak.atPictureEdge || !fits.contains(prediction.position)
                        ? StopReason::LeavesPicture
                        : StopReason::WeakMatch;
        return step;
    }
    step.point.position = peak.position;

    const Peak anchored = searchTemplate(view, template_->anchor, weights, r,
                                         centresAround(peak.position, peak.position, 2));
    const QPointF shift = anchored.position - peak.position;
    const bool anchorHolds = found(anchored, settings_.minScore) &&
                             std::hypot(shift.x(), shift.y()) <= settings_.anchorReach;
    step.point.position =
        anchorHolds
            ? refinePeak(view, template_->anchor, weights, r, anchored.position)
            : refinePeak(view, template_->running, weights, r, peak.position);
    return step;
}

cv::Mat BodyTracker::bodyWeights(const PictureView& view) const {
    const cv::Mat moved = changeWeights(PictureView(lastPicture_), view, points_.back().position,
                                        settings_.templateRadius);
    // A body that stops keeps its shape.
    return moved.empty() ? template_->bodyWeights : moved;
}

void BodyTracker::confirm(const QImage& picture, const TrackPoint& point) {
    const PictureView view(picture);
    template_->bodyWeights = bodyWeights(view);
    points_.push_back(point);
    lastPicture_ = picture;
    const int r = settings_.templateRadius;
    if (!view.patchFits(point.position, r))
        return; // too near the edge for a whole patch: keep the template as it is
    const double a = std::clamp(settings_.templateUpdate, 0.0, 1.0);
    cv::addWeighted(view.patch(point.position, r), a, template_->running, 1 - a, 0,
                    template_->running);
}

} // namespace tavo::track
