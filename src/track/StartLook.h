#pragma once

#include "BodySprite.h"

#include <QImage>
#include <QPointF>
#include <optional>
#include <vector>

namespace tavo::track {

// The body's look as the click shows it, cut free of its background as soon as a later picture
// shows that background (the body has left its start there).
class StartLook {
public:
    // The look is cut from the square this far around the body's place: the ball and the start
    // of its smear.
    static constexpr int kRadius = 14;

    // The click's picture with the body at `place`, and the pictures just before it, newest first
    // (two are looked at; none is fine), all of one size.
    void begin(const QImage& picture, const QPointF& place, std::vector<QImage> before);
    // The look, cut against `picture`, on which the body stands at `place`; nothing while the
    // body is too near its start there.
    std::optional<BodySprite> against(const QImage& picture, const QPointF& place) const;
    // Cuts the look against `picture` if it can and keeps it for the rest of the run.
    void settle(const QImage& picture, const QPointF& place);

private:
    QImage start_;
    QPointF place_;
    std::vector<QImage> before_;
    std::optional<BodySprite> look_;
};

} // namespace tavo::track
