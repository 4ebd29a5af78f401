#include "BodyTracker.h"

#include "ChangeWeights.h"
#include "Prediction.h"
#include "SubPixel.h"
#include "WideSearch.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tavo::track {

// Two templates: the first one, cut where the tracking started, and a running one that follows
// the body's look (turning, blurring) from confirmed points. The running one finds the body;
// the first one then places it where it still matches, because a template cut at each found
// point carries that point's small error on to the next picture, and such errors add up.
struct BodyTracker::State {
    QImage lastPicture; // the picture of the last point
    cv::Mat anchor;
    cv::Mat running;
    cv::Mat bodyWeights; // the body's core as its last motion showed it (see changeWeights)

    // The weights of the template's pixels for a search on `view`, around the last point.
    cv::Mat weightsFor(const PictureView& view, const QPointF& last, int radius) const {
        const cv::Mat moved = changeWeights(PictureView(lastPicture), view, last, radius);
        return moved.empty() ? bodyWeights : moved; // a body that stops keeps its shape
    }
};

// The body's looks for one search: both templates, in colour and in brightness, with the
// weights of that search.
struct BodyTracker::Looks {
    Looks(const State& state, const cv::Mat& bodyWeights)
        : weights(bodyWeights), anchor(state.anchor, weights), running(state.running, weights),
          anchorBrightness(brightness(state.anchor), weights),
          runningBrightness(brightness(state.running), weights) {}
    cv::Mat weights;
    BodyPattern anchor, running, anchorBrightness, runningBrightness;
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

// A body at rest that is set moving (thrown, kicked off) goes where no body like it was on the
// picture before, or it moved on from its own place there; a look-alike moving on its own path,
// or standing still, was already there. So a candidate more than kStillReach from the body's
// last place is ruled out where the picture before shows the body's look within kOwnPath of
// it, farther than kStillReach from the body's last place.
constexpr double kStillReach = 3;
constexpr int kOwnPath = 8;

bool alreadyThere(const PictureView& before, const BodyPattern& pattern, const QPointF& place,
                  const QPointF& last, double minScore) {
    const QPoint centre(int(std::lround(place.x())), int(std::lround(place.y())));
    const Peak there = searchPattern(
        before, pattern,
        QRect(centre - QPoint(kOwnPath, kOwnPath), centre + QPoint(kOwnPath, kOwnPath)));
    // A top at the square's edge is the body's own place on the way to it, or nothing.
    return there.searched && there.score >= minScore && !there.atSearchEdge &&
           QLineF(there.position, last).length() > kStillReach;
}

// Near the prediction first, then ever wider around the way from the last point to it: a body
// that stops, bounces or is kicked off leaves its predicted path. `templ` and `weights` are
// what `pattern` was made of; `allowed`, where given, rules places out.
Peak locate(const PictureView& view, const BodyPattern& pattern, const cv::Mat& templ,
            const cv::Mat& weights, const QPointF& last, const Prediction& prediction,
            const TrackerSettings& s, const std::function<bool(const QPointF&)>& allowed) {
    Peak peak;
    if (prediction.pointsUsed >= 3)
        peak = searchPattern(view, pattern,
                             centresAround(prediction.position, prediction.position, s.nearMargin));
    if (!found(peak, s.minScore) && prediction.pointsUsed >= 2)
        peak = searchWide(view, pattern, templ, weights,
                          centresAround(last, prediction.position, s.wideMargin), allowed);
    if (!found(peak, s.minScore))
        peak = searchWide(view, pattern, templ, weights,
                          centresAround(last, prediction.position, s.firstMargin), allowed);
    return peak;
}

} // namespace

BodyTracker::BodyTracker(const TrackerSettings& settings)
    : settings_(settings), state_(std::make_unique<State>()) {}

BodyTracker::~BodyTracker() = default;

StopReason BodyTracker::start(const QImage& picture, const std::vector<TrackPoint>& points) {
    points_.clear();
    *state_ = State();
    if (points.empty() || picture.isNull())
        return StopReason::WeakMatch;
    const PictureView view(picture);
    if (!view.patchFits(points.back().position, settings_.templateRadius))
        return StopReason::LeavesPicture;
    points_ = points;
    state_->lastPicture = picture;
    state_->anchor = view.patch(points.back().position, settings_.templateRadius);
    state_->running = state_->anchor.clone();
    return StopReason::None;
}

TrackStep BodyTracker::find(const QImage& picture, int frame, bool followMotion) const {
    TrackStep step;
    step.point.frame = frame;
    if (points_.empty() || frame <= points_.back().frame) {
        step.stop = StopReason::EndOfFilm;
        return step;
    }
    if (picture.size() != state_->lastPicture.size()) {
        step.stop = StopReason::WeakMatch;
        return step;
    }
    Prediction prediction = predictPosition(points_, frame);
    if (!followMotion && prediction.pointsUsed > 1)
        prediction = Prediction{points_.back().position, 1};
    const PictureView view(picture);
    const int r = settings_.templateRadius;
    const Looks looks(*state_, state_->weightsFor(view, points_.back().position, r));

    // Where the motion says, when it knows enough: the body is found by climbing alone.
    if (prediction.pointsUsed >= 3 && settle(view, looks, prediction.position, step))
        return step;

    // A body at rest (one point, or the last two on one place) is looked for where it stays, or
    // where it went, not where a look-alike was before.
    const QPointF last = points_.back().position;
    const bool atRest =
        points_.size() == 1 || QLineF(points_[points_.size() - 2].position, last).length() < 1;
    const PictureView before(state_->lastPicture);
    std::function<bool(const QPointF&)> allowed;
    if (atRest)
        allowed = [&](const QPointF& place) {
            return QLineF(place, last).length() <= kStillReach ||
                   !alreadyThere(before, looks.running, place, last, settings_.minScore);
        };
    const Peak peak = locate(view, looks.running, state_->running, looks.weights, last, prediction,
                             settings_, allowed);
    step.score = peak.score;
    step.patternScore = peak.patternScore;
    if (found(peak, settings_.minScore) && settle(view, looks, peak.position, step))
        return step;
    if (found(peak, settings_.minScore)) { // a top the climb could not pin down: the grid's
        step.point.position = peak.position;
        return step;
    }
    if (peak.searched && peak.score > -1)
        step.point.position = peak.position; // the best candidate, for a closer look
    const QRectF fits = QRectF(view.rect()).adjusted(r, r, -r, -r);
    step.stop = peak.atPictureEdge || !fits.contains(prediction.position)
                    ? StopReason::LeavesPicture
                    : StopReason::WeakMatch;
    return step;
}

bool BodyTracker::settle(const PictureView& view, const Looks& looks, const QPointF& start,
                         TrackStep& step) const {
    // The first template has the word where it still matches: it carries no error along.
    for (const auto& [look, bright] : {std::pair(&looks.anchor, &looks.anchorBrightness),
                                       std::pair(&looks.running, &looks.runningBrightness)}) {
        const std::optional<Refined> top = refinePeak(view, *look, *bright, start);
        if (top && top->colour.score() >= settings_.minScore) {
            step.point.position = top->position;
            step.score = std::max(step.score, top->colour.score());
            return true;
        }
    }
    return false;
}

void BodyTracker::confirm(const QImage& picture, const TrackPoint& point) {
    const PictureView view(picture);
    const int r = settings_.templateRadius;
    if (!points_.empty() && picture.size() == state_->lastPicture.size())
        state_->bodyWeights = state_->weightsFor(view, points_.back().position, r);
    points_.push_back(point);
    state_->lastPicture = picture;
    if (state_->running.empty() || !view.patchFits(point.position, r))
        return; // too near the edge for a whole patch: keep the template as it is
    const double a = std::clamp(settings_.templateUpdate, 0.0, 1.0);
    cv::addWeighted(view.patch(point.position, r), a, state_->running, 1 - a, 0, state_->running);
}

} // namespace tavo::track
