/*
 * Converts decoded frames to RGB32 in two steps: libswscale scales to the size before turning,
 * then turned films are copied pixel by pixel into the upright image. The scaler and the scratch
 * image are kept between calls, so one converter must not be used by two threads at once. A null
 * image reports failure.
 */
#include "film/PictureConverter.h"

#include "film/PictureMemory.h"

#include <algorithm>
#include <cmath>

namespace tavo {

// The turn must be 0, 90, 180 or 270, the values turnInto() tells apart.
PictureConverter::PictureConverter(QSize displaySize, int clockwiseDegrees)
    : displaySize_(displaySize), degrees_(clockwiseDegrees),
      memory_(std::make_shared<PictureMemory>(displaySize)) {
    storedSize_ = degrees_ % 180 ? displaySize.transposed() : displaySize;
}

// Only the width is stretched for non-square pixels, before the turn swaps the sides: 720x576 with
// aspect 64:45 becomes 1024x576, and a limit of 800x800 scales that by 0.78125 to 800x450. Smaller
// pictures are never enlarged, and an unset aspect (0) counts as square.
QSize PictureConverter::fittedSize(QSize coded, AVRational sar, int clockwiseDegrees, QSize limit) {
    double width = coded.width();
    const double height = coded.height();
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = width * sar.num / sar.den;
    double w = clockwiseDegrees % 180 ? height : width;
    double h = clockwiseDegrees % 180 ? width : height;
    if (!limit.isEmpty() && (w > limit.width() || h > limit.height())) {
        const double scale = std::min(limit.width() / w, limit.height() / h);
        w *= scale;
        h *= scale;
    }
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

int PictureConverter::scalingFlags(const AVFrame* frame) const {
    // Averaging over the covered area keeps thin lines visible when a picture shrinks.
    const bool shrinks = storedSize_.width() < frame->width || storedSize_.height() < frame->height;
    return shrinks ? SWS_AREA : SWS_BILINEAR;
}

QImage PictureConverter::convert(const AVFrame* frame) {
    // sws_getCachedContext would rebuild the context on every call for some formats (it
    // compares against settings that initialisation changes), so the source is compared here.
    if (!scaler_ || frame->width != sourceSize_.width() || frame->height != sourceSize_.height() ||
        frame->format != sourceFormat_) {
        // The flags depend on the source size and the fixed storedSize_, so the comparison above
        // covers them too. After a failure scaler_ stays null and the next call tries again.
        scaler_.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                     storedSize_.width(), storedSize_.height(), AV_PIX_FMT_RGB32,
                                     scalingFlags(frame), nullptr, nullptr, nullptr));
        sourceSize_ = QSize(frame->width, frame->height);
        sourceFormat_ = frame->format;
    }
    if (!scaler_)
        return {};
    QImage shown = PictureMemory::allocate(memory_);
    if (shown.isNull())
        return {};
    // Unturned pictures are converted straight into their final memory.
    if (degrees_ == 0) {
        scaleInto(frame, shown);
        return shown;
    }
    if (scratch_.isNull())
        scratch_ = QImage(storedSize_, QImage::Format_RGB32);
    if (scratch_.isNull())
        return {};
    scaleInto(frame, scratch_);
    turnInto(scratch_, shown);
    return shown;
}

void PictureConverter::scaleInto(const AVFrame* frame, QImage& target) {
    // RGB32 is packed into a single plane, hence the unused other three.
    uint8_t* dst[4] = {target.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(target.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
}

// For a stored 4x3 picture turned by 90, shown is 3x4 and pixel (0, 0) lands at (2, 0), the top
// right corner; by 270 it lands at (0, 3), the bottom left.
void PictureConverter::turnInto(const QImage& stored, QImage& shown) const {
    const int w = stored.width();
    const int h = stored.height();
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(stored.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y; // where (x, y) lands after the clockwise turn
            switch (degrees_) {
            case 90:
                tx = h - 1 - y;
                ty = x;
                break;
            case 180:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            case 270:
                tx = y;
                ty = w - 1 - x;
                break;
            }
            reinterpret_cast<QRgb*>(shown.scanLine(ty))[tx] = src[x];
        }
    }
}

} // namespace tavo
