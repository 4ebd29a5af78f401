#pragma once

#include "TemplateSearch.h"

namespace tavo::track {

// Like searchPattern over a large block of centres, with about a sixteenth of the work: first on
// the picture and the template at half resolution (blurred and halved), then at full resolution
// only near the few best places found there. `templ` and `weights` are what `pattern` was made
// of. The patternScore it gives is the best of the half-resolution comparison.
Peak searchWide(const PictureView& picture, const BodyPattern& pattern, const cv::Mat& templ,
                const cv::Mat& weights, const QRect& centres);

} // namespace tavo::track
