#pragma once

#include "PictureView.h"

#include <QPointF>
#include <opencv2/core.hpp>

namespace tavo::track {

// Which pixels of the template square around `centre` belong to the body, told by motion: where
// the body stood on `before`, `after` shows something else, while the background stays the
// same. Only the body's core counts: its rim takes on the background's colours. Gives one
// weight per pixel (0 .. 1, one float channel of the template's size), or an empty matrix when too
// little changed to tell (the body stands still, or it moved by less than its own size and hardly
// changed the square): then every pixel counts alike.
cv::Mat changeWeights(const PictureView& before, const PictureView& after, const QPointF& centre,
                      int radius);

// How surely each pixel of that square changed, rim and all (0 .. 1, one float channel).
cv::Mat changeAmount(const PictureView& before, const PictureView& after, const QPointF& centre,
                     int radius);

} // namespace tavo::track
