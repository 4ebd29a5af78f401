#pragma once

#include "PictureView.h"

#include <QPointF>
#include <opencv2/core.hpp>
#include <optional>

namespace tavo::track {

// The body's own look, cut free from what lies behind it: how much of each pixel it covers and
// the colours it adds there, so that it can be laid over any other background.
struct BodySprite {
    cv::Mat look;       // four float channels: blue, green, red times the cover, then the cover
    cv::Point2d centre; // the centre of the cover's mass, in the look's pixels
};

// Cuts the body standing near `place` on `withBody` out of the (2 radius + 1)² square around it,
// told by its difference from `without`, a picture of the same scene without the body there.
// Only the patch of change that holds the pixel nearest `place` counts, so a change elsewhere in
// the square (a moving hand) is left out. Nothing when the square does not fit or nothing changed.
std::optional<BodySprite> cutBodySprite(const PictureView& withBody, const PictureView& without,
                                        const QPointF& place, int radius);

} // namespace tavo::track
