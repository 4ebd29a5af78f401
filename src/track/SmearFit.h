#pragma once

#include "BodySprite.h"
#include "PictureView.h"

#include <QPointF>
#include <optional>

namespace tavo::track {

struct Smear {
    QPointF place;        // the body's place at the middle of the exposure
    QPointF fitted;       // the place of the best fitting model
    double length = 0;    // how far it moved while the picture was exposed, in pixels
    double explained = 0; // the share of the change from the background the model accounts for
};

// Where the body, smeared along `motion` (a unit vector) by its travel during the exposure,
// stands on `picture`: the place and smear length at which `sprite` drawn along that smear over
// `background` (the same scene with the body elsewhere) looks most like the picture, found near
// `start` and within `reach` pixels of it. `lengths` are the smear lengths tried, the best one
// refined further.
//
// The sprite laid over the background is what the camera records, whatever the body's colours,
// shading or the background's clutter; the smear is symmetric about its middle, so its fitted
// place is the middle of the exposure at any speed. Pixels that the model cannot explain at all
// (a hand that moved since the background was taken) count only up to a limit.
std::optional<Smear> fitSmear(const PictureView& picture, const PictureView& background,
                              const BodySprite& sprite, const QPointF& start, const QPointF& motion,
                              const std::vector<double>& lengths, double reach);

} // namespace tavo::track
