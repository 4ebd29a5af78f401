#pragma once

#include "TrackPoint.h"

#include <QImage>
#include <memory>
#include <vector>

namespace cv {
class Mat;
}

namespace tavo::track {

class PictureView;

struct TrackerSettings {
    // The template is the (2 templateRadius + 1)² square around the body's point.
    int templateRadius = 10;
    // With three points the body is first looked for this far around the prediction.
    int nearMargin = 6;
    // Then, and with two points, around the box from the last point to the prediction, so that
    // a body that stops dead or bounces is found too.
    int wideMargin = 16;
    // With one point nothing is known of the motion: this far around it; and this far around
    // that box when the body is not found nearer.
    int firstMargin = 48;
    // The weakest correlation that counts as the body.
    double minScore = 0.8;
    // How much of a confirmed point's picture goes into the running template (1: all of it).
    double templateUpdate = 0.25;
    // The first template re-aligns a point found with the running one when it lands within
    // this distance, so that small errors do not add up from picture to picture.
    double anchorReach = 1.0;
};

// The outcome of looking for the body on one picture.
struct TrackStep {
    StopReason stop = StopReason::None; // None: found at `point`
    TrackPoint point;                   // the sub-pixel place found (frame set also on a stop)
    double score = -1;        // correlation of the best match of the body's colour, -1 if none
    double patternScore = -1; // the best correlation of any colour (for measurements)
    QPointF predicted;                  // where the motion said it would be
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
    // picture, None when tracking can begin.
    StopReason start(const QImage& picture, const std::vector<TrackPoint>& points);
    // Looks for the body on `picture`, the film's picture `frame`. Changes nothing.
    TrackStep find(const QImage& picture, int frame) const;
    // Takes a found point as the body's: it joins the points and updates the template.
    void confirm(const QImage& picture, const TrackPoint& point);

    const std::vector<TrackPoint>& points() const { return points_; }
    const TrackerSettings& settings() const { return settings_; }

private:
    struct Template;
    // The weights of the template's pixels for a search on `view` (an empty matrix: all alike).
    cv::Mat bodyWeights(const PictureView& view) const;

    TrackerSettings settings_;
    std::vector<TrackPoint> points_;
    QImage lastPicture_; // the picture of the last point
    std::unique_ptr<Template> template_;
};

} // namespace tavo::track
