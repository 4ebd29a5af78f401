#pragma once

#include "film/LibavPointers.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace tavo {

// Cuts the film's own pixels of a small area out of a decoded picture and converts only them,
// for a close look at a film that is shown scaled down. Film pixels are the decoded picture's
// pixels turned upright, before any scaling (also before the stretch of non-square pixels).
class FilmPixels {
public:
    explicit FilmPixels(int clockwiseDegrees);

    // The pixels of `area` that lie inside `picture`, with offset() at their top-left corner;
    // null when the area misses the picture. For a film shown at its own size.
    static QImage areaOf(const QImage& picture, const QRect& area);

    // The upright size of a decoded picture of `coded` size.
    QSize uprightSize(QSize coded) const;

    // The pixels of `area` (film pixels) of `frame` that lie inside the picture, as an RGB32
    // image whose offset() is its top-left corner in film pixels; null when the area misses the
    // picture or the picture's format cannot be cut.
    QImage cut(const AVFrame* frame, const QRect& area);

private:
    QRect storedArea(const QRect& upright, QSize stored) const;
    QImage convert(const AVFrame* frame, const QRect& stored);

    int degrees_;
    SwsContextPtr scaler_;
    QSize scalerSize_;
    int scalerFormat_ = -1;
};

} // namespace tavo
