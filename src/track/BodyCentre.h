#pragma once

#include "PictureView.h"

#include <QPointF>
#include <optional>

namespace tavo::track {

// Where the body stands on `withBody`, to a fraction of a pixel: the centre of mass of the pixels
// in the square of `radius` around `near` that differ on `without`, a picture of the same scene
// on which the body stands at `elsewhere`. Only the pixels nearer to `near` than to `elsewhere`
// count, so the body's other place does not pull the centre. Nothing when too little differs.
//
// A body smeared by its motion during the exposure covers each place of its way for as long as
// it passes there, so its centre of mass is its place at the middle of the exposure whatever its
// speed, shading or the exposure time; a template of the body's sharp look matched against the
// smear does not find that place (measured on the generated throws: it lags by about a pixel at
// 1/120 s and more at 1/60 s).
std::optional<QPointF> centreByChange(const PictureView& withBody, const PictureView& without,
                                      const QPointF& near, const QPointF& elsewhere, int radius);

} // namespace tavo::track
