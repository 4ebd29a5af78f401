#pragma once

#include "film/LibavPointers.h"

#include <QImage>
#include <QSize>
#include <memory>

namespace tavo {

class PictureMemory;

// Turns decoded pictures into upright RGB32 images of one fixed display size: scaled (also
// from non-square pixels) and turned by a multiple of 90° clockwise.
class PictureConverter {
public:
    PictureConverter(QSize displaySize, int clockwiseDegrees);

    QSize displaySize() const { return displaySize_; }
    QImage convert(const AVFrame* frame);

    // The upright size a picture of `coded` pixels with sample aspect `sar` and the given turn
    // is shown at, fitted into `limit` (aspect kept) when `limit` is not empty.
    static QSize fittedSize(QSize coded, AVRational sar, int clockwiseDegrees, QSize limit);

private:
    int scalingFlags(const AVFrame* frame) const;
    void scaleInto(const AVFrame* frame, QImage& target);
    void turnInto(const QImage& stored, QImage& shown) const;

    QSize displaySize_;
    QSize storedSize_; // size before turning
    int degrees_;
    QSize sourceSize_;
    int sourceFormat_ = -1;
    SwsContextPtr scaler_;
    std::shared_ptr<PictureMemory> memory_;
    QImage scratch_; // the unturned picture of a turned film
};

} // namespace tavo
