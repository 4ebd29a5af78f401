#pragma once

#include "TemplateSearch.h"

#include <functional>

namespace tavo::track {

// Like searchPattern over a large block of centres, with about a sixteenth of the work: first on
// the picture and the template at half resolution (blurred and halved), then at full resolution
// only near the few best places found there. `templ` and `weights` are what `pattern` was made
// of. The patternScore it gives is the best of the half-resolution comparison. Where `allowed`
// is given, only the places it allows count (and more of them are looked at closely).
Peak searchWide(const PictureView& picture, const BodyPattern& pattern, const cv::Mat& templ,
                const cv::Mat& weights, const QRect& centres,
                const std::function<bool(const QPointF&)>& allowed = {});

} // namespace tavo::track
