/*
 * Gives float colour matrices of parts of a picture. A matrix header lies over the image's own
 * bytes, colours() converts one rectangle of it, and patch() resamples a sub-pixel square from
 * such a rectangle. The rectangle helpers clip to the picture, so a result can be smaller than
 * asked for, or empty.
 */
#include "PictureView.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {
constexpr int kInterpolationReach = 2;
}

// The matrix owns no pixels: picture_ must keep them alive.
PictureView::PictureView(const QImage& picture)
    : picture_(picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32)) {
    // The bytes of an RGB32 pixel lie in memory as blue, green, red, alpha.
    bgra_ = cv::Mat(picture_.height(), picture_.width(), CV_8UC4,
                    const_cast<uchar*>(picture_.constBits()), size_t(picture_.bytesPerLine()));
}

QRect PictureView::around(const QPointF& centre, int reach) const {
    const QPoint whole(int(std::floor(centre.x())), int(std::floor(centre.y())));
    return QRect(whole - QPoint(reach, reach), whole + QPoint(reach, reach)).intersected(rect());
}

QRect PictureView::centresInside(const QRect& centres, int radius) const {
    return centres.intersected(rect().adjusted(radius, radius, -radius, -radius));
}

cv::Mat PictureView::colours(const QRect& area) const {
    const cv::Mat part = bgra_(cv::Rect(area.x(), area.y(), area.width(), area.height()));
    cv::Mat bgr, out;
    cv::cvtColor(part, bgr, cv::COLOR_BGRA2BGR);
    bgr.convertTo(out, CV_32F);
    return out;
}

// With width 100 and radius 7, x may run from 9 to 90.
bool PictureView::patchFits(const QPointF& centre, int radius) const {
    const double reach = radius + kInterpolationReach;
    return centre.x() >= reach && centre.y() >= reach &&
           centre.x() <= picture_.width() - 1 - reach &&
           centre.y() <= picture_.height() - 1 - reach;
}

cv::Mat PictureView::patch(const QPointF& centre, int radius) const {
    const QRect area = around(centre, radius + kInterpolationReach + 1);
    const cv::Mat local = colours(area);
    // Patch pixel (0, 0) is the picture's point centre - (radius, radius).
    const cv::Matx23d shift(1, 0, centre.x() - radius - area.x(), 0, 1,
                            centre.y() - radius - area.y());
    cv::Mat out;
    const int side = 2 * radius + 1;
    // The matrix maps patch pixels to local ones, hence the inverse flag: for x 20.7 and radius 7
    // the area starts at 10, and patch column 0 reads local 3.7.
    cv::warpAffine(local, out, shift, cv::Size(side, side), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    return out;
}

} // namespace tavo::track
