#pragma once

#include "TrackPoint.h"

#include <QImage>
#include <memory>
#include <vector>

namespace tavo::track {

class PictureView;

struct TrackerSettings {
    // The template is the (2 templateRadius + 1)² square around the body's point.
    int templateRadius = 10;
    // With three points the body is first looked for this far around the prediction.
    int nearMargin = 6;
    // Then, and first with two points, this far around the box from the last point to the
    // prediction, so that a body that stops dead or bounces is found too.
    int wideMargin = 16;
    // Then this far around that box: with one point nothing is known of the motion, and a body
    // at rest may be kicked off.
    int firstMargin = 48;
    // The weakest correlation that counts as the body, among places of its colour and spread.
    // Measured on the generated films: the ball's true places correlate at 0.92 or more; where
    // it is hidden or gone no place of its colour and spread is left (the best of any colour
    // reaches 0.87), and on the reddish track below its path the best reaches 0.56. Halfway.
    double minScore = 0.75;
    // How much of a confirmed point's picture goes into the running template (1: all of it).
    double templateUpdate = 0.25;
};

// The outcome of looking for the body on one picture.
struct TrackStep {
    StopReason stop = StopReason::None; // None: found at `point`
    TrackPoint point;         // the sub-pixel place found (its frame is set on a stop too; on
                              // a WeakMatch with a score above -1, the best candidate's place)
    double score = -1;        // correlation of the best match of the body's colour and spread
                              // (-1 if there is none)
    double patternScore = -1; // the best correlation of any colour (for measurements)
};

// Follows one body from picture to picture by normalised cross-correlation of a template cut
// around its last confirmed point, searched near where its motion predicts it. Widget-free; the
// pictures are the panel-sized pictures the film device shows, positions are panel pixels.
class BodyTracker {
public:
    explicit BodyTracker(const TrackerSettings& settings = {});
    ~BodyTracker();
    BodyTracker(const BodyTracker&) = delete;
    BodyTracker& operator=(const BodyTracker&) = delete;

    // Starts from the last of `points` (on `picture`); the earlier ones feed the prediction.
    // Gives LeavesPicture when the template square around that point does not fit inside the
    // picture, WeakMatch without a point or picture, None when tracking can begin.
    StopReason start(const QImage& picture, const std::vector<TrackPoint>& points);
    // Looks for the body on `picture`, the film's picture `frame`. Changes nothing. EndOfFilm
    // when `frame` does not lie after the last point's. Without `followMotion`, as if nothing
    // were known of the motion: all around the last point as far as the first search reaches
    // (for a body whose motion turned).
    TrackStep find(const QImage& picture, int frame, bool followMotion = true) const;
    // Takes a found point as the body's: it joins the points and updates the template.
    void confirm(const QImage& picture, const TrackPoint& point);

    const std::vector<TrackPoint>& points() const { return points_; }
    // For the next start(): a body larger than the template's square needs a larger one.
    void setTemplateRadius(int radius) { settings_.templateRadius = radius; }
    int templateRadius() const { return settings_.templateRadius; }

private:
    struct State;
    struct Looks;
    // Climbs from `start` to the body's place; true and `step` set when it matches there.
    bool settle(const PictureView& view, const Looks& looks, const QPointF& start,
                TrackStep& step) const;

    TrackerSettings settings_;
    std::vector<TrackPoint> points_;
    std::unique_ptr<State> state_;
};

} // namespace tavo::track
