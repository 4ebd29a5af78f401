#include "film/FilmPixels.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QTransform>
#include <algorithm>

namespace tavo {

namespace {

// Pixels converted around the wanted area, so that the converter's chroma interpolation at the
// edges of the cut does not reach into it.
constexpr int kMargin = 4;

} // namespace

FilmPixels::FilmPixels(int clockwiseDegrees) : degrees_(clockwiseDegrees) {}

QImage FilmPixels::areaOf(const QImage& picture, const QRect& area) {
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return {};
    QImage piece = picture.copy(inside);
    piece.setOffset(inside.topLeft());
    return piece;
}

QSize FilmPixels::uprightSize(QSize coded) const {
    return degrees_ % 180 ? coded.transposed() : coded;
}

// The same pixels in the decoded picture's own orientation (the inverse of the film's turn).
QRect FilmPixels::storedArea(const QRect& upright, QSize stored) const {
    const auto toStored = [&](QPoint u) {
        switch (degrees_) {
        case 90:
            return QPoint(u.y(), stored.height() - 1 - u.x());
        case 180:
            return QPoint(stored.width() - 1 - u.x(), stored.height() - 1 - u.y());
        case 270:
            return QPoint(stored.width() - 1 - u.y(), u.x());
        default:
            return u;
        }
    };
    const QPoint a = toStored(upright.topLeft());
    const QPoint b = toStored(upright.bottomRight());
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QImage FilmPixels::cut(const AVFrame* frame, const QRect& area) {
    const QSize stored(frame->width, frame->height);
    const QRect inside = area & QRect(QPoint(0, 0), uprightSize(stored));
    if (inside.isEmpty())
        return {};
    QImage piece = convert(frame, storedArea(inside, stored));
    if (piece.isNull())
        return {};
    if (degrees_ != 0)
        piece = piece.transformed(QTransform().rotate(degrees_));
    piece.setOffset(inside.topLeft());
    return piece;
}

// Converts the `stored` area of `frame` alone: the picture is cropped (without copying) to the
// area with a margin, on the chroma grid, then converted at its own size.
QImage FilmPixels::convert(const AVFrame* frame, const QRect& stored) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return {};
    const int alignX = 1 << desc->log2_chroma_w;
    const int alignY = 1 << desc->log2_chroma_h;
    const int left = std::max(0, stored.left() - kMargin) / alignX * alignX;
    const int top = std::max(0, stored.top() - kMargin) / alignY * alignY;
    const int right = std::min(frame->width - 1, stored.right() + kMargin);
    int bottom = std::min(frame->height - 1, stored.bottom() + kMargin);
    if ((bottom - top + 1) % 2 && bottom + 1 < frame->height)
        ++bottom; // converters take rows in pairs

    FramePtr cropped = allocateFrame();
    if (av_frame_ref(cropped.get(), frame) < 0)
        return {};
    cropped->crop_left = size_t(left);
    cropped->crop_top = size_t(top);
    cropped->crop_right = size_t(frame->width - 1 - right);
    cropped->crop_bottom = size_t(frame->height - 1 - bottom);
    // Keeps the planes' alignment, so it may leave a few more pixels on the left.
    if (av_frame_apply_cropping(cropped.get(), 0) < 0)
        return {};
    const QPoint origin(frame->width - (frame->width - 1 - right) - cropped->width, top);

    const QSize size(cropped->width, cropped->height);
    if (!scaler_ || size != scalerSize_ || cropped->format != scalerFormat_) {
        scaler_.reset(sws_getContext(size.width(), size.height(), AVPixelFormat(cropped->format),
                                     size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr));
        scalerSize_ = size;
        scalerFormat_ = cropped->format;
    }
    if (!scaler_)
        return {};
    // The fast converters write whole runs of 8 or 16 pixels and leave a shorter rest out when
    // the target's rows have no room for a whole run: rows of a multiple of 16 pixels.
    QImage converted(QSize((size.width() + 15) / 16 * 16, size.height()), QImage::Format_RGB32);
    if (converted.isNull())
        return {};
    uint8_t* dst[4] = {converted.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(converted.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_.get(), cropped->data, cropped->linesize, 0, size.height(), dst, dstStride);
    return converted.copy(stored.translated(-origin));
}

} // namespace tavo
