#include "StartLook.h"

#include <cmath>

namespace tavo::track {

namespace {

// A picture shows the background of the look's square where the body stands this far from its
// start: the ball's 7 pixels and half its smear, on each side.
constexpr double kLeftStart = 24;
// A body whose place on two pictures differs by no more than this lay still.
constexpr double kStillShift = 0.3;
// How far the tail of a body flying off during the click's picture moves the centre of its cover
// at most: a quarter of its way during that exposure (half the time at rest, half in flight).
constexpr double kRestTail = 4;

double distance(const cv::Point2d& a, const cv::Point2d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void StartLook::begin(const QImage& picture, const QPointF& place, std::vector<QImage> before) {
    start_ = picture;
    place_ = place;
    before_ = std::move(before);
    look_.reset();
}

// Where the body lay still on the two pictures before the click, at the click's place, the look
// is cut from the picture before instead: a body that lay still until the click's moment flies
// off during the second half of that picture's exposure and leaves a faint tail ahead of it
// there, which would move every fitted place along its first motion.
std::optional<BodySprite> StartLook::against(const QImage& picture, const QPointF& place) const {
    if (look_ || start_.isNull())
        return look_;
    const QPointF away = place - place_;
    if (std::hypot(away.x(), away.y()) < kLeftStart)
        return std::nullopt;
    const PictureView without(picture);
    std::optional<BodySprite> look = cutBodySprite(PictureView(start_), without, place_, kRadius);
    if (!look || before_.size() < 2)
        return look;
    const std::optional<BodySprite> before =
        cutBodySprite(PictureView(before_[0]), without, place_, kRadius);
    const std::optional<BodySprite> earlier =
        cutBodySprite(PictureView(before_[1]), without, place_, kRadius);
    if (before && earlier && distance(before->centre, earlier->centre) <= kStillShift &&
        distance(before->centre, look->centre) <= kRestTail)
        return before;
    return look;
}

void StartLook::settle(const QImage& picture, const QPointF& place) {
    if (look_ || !(look_ = against(picture, place)))
        return;
    start_ = QImage();
    before_.clear();
}

} // namespace tavo::track
