#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <opencv2/core.hpp>

namespace tavo::track {

// The pictures as OpenCV sees them. Only the small parts that are searched are converted: a
// picture is read in place, never copied whole.
class PictureView {
public:
    explicit PictureView(const QImage& picture);

    QRect rect() const { return QRect(QPoint(0, 0), picture_.size()); }
    // The square of `reach` pixels each way around the pixel that holds `centre`, inside rect().
    QRect around(const QPointF& centre, int reach) const;
    // Those of `centres` whose (2 radius + 1)² square lies inside rect().
    QRect centresInside(const QRect& centres, int radius) const;
    // The pixels of `area` (inside rect()) as three float channels.
    cv::Mat colours(const QRect& area) const;
    // Whether patch() can be cut around `centre`: its interpolation reads two pixels beyond.
    bool patchFits(const QPointF& centre, int radius) const;
    // The (2 radius + 1)² square centred on the sub-pixel point `centre`, interpolated bicubically
    // (bilinear interpolation would blur a patch the more the nearer `centre` lies to a pixel's
    // edge and so pull sub-pixel places towards whole pixels); three float channels.
    cv::Mat patch(const QPointF& centre, int radius) const;

private:
    QImage picture_; // Format_RGB32, shared with the caller's picture when it already is
    cv::Mat bgra_;   // a view of picture_'s pixels
};

} // namespace tavo::track
