/*
 * Turns decoded frames into RGB32 images of one fixed size: swscale converts and scales in one
 * pass, and any rotation comes after. fittedSize() works out the rotated size that the constructor
 * expects, so both must be given the same rotation. The scaler context is kept between calls.
 */
#include "playback/PictureConverter.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace tavo {

PictureConverter::PictureConverter(QSize displaySize, int clockwiseDegrees)
    : displaySize_(displaySize), degrees_(clockwiseDegrees) {
    // Scaling precedes rotation, so a 1080x1920 display at 90 degrees is first scaled to
    // 1920x1080.
    storedSize_ = degrees_ % 180 ? displaySize.transposed() : displaySize;
}

QSize PictureConverter::fittedSize(QSize coded, AVRational sar, int clockwiseDegrees, QSize limit) {
    double width = coded.width();
    const double height = coded.height();
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = width * sar.num / sar.den;
    double w = clockwiseDegrees % 180 ? height : width;
    double h = clockwiseDegrees % 180 ? width : height;
    if (!limit.isEmpty() && (w > limit.width() || h > limit.height())) {
        // The smaller ratio makes both sides fit: 1920x1080 within 1280x1280 becomes 1280x720.
        const double scale = std::min(limit.width() / w, limit.height() / h);
        w *= scale;
        h *= scale;
    }
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

QImage PictureConverter::convert(const AVFrame* frame) {
    // swscale reuses or frees the context it is handed, so scaler_ must give up ownership first.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       AVPixelFormat(frame->format), storedSize_.width(),
                                       storedSize_.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR,
                                       nullptr, nullptr, nullptr));
    if (!scaler_)
        return {};
    QImage stored(storedSize_, QImage::Format_RGB32);
    if (stored.isNull())
        return {};
    uint8_t* dst[4] = {stored.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(stored.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    if (degrees_ == 0)
        return stored;
    return stored.transformed(QTransform().rotate(degrees_));
}

} // namespace tavo
