#include "ui/overlays/TrailDrawing.h"

#include <QPainter>

namespace tavo {

QRect trailMarkBounds(const QPoint& pixel) {
    return QRect(pixel.x() - kTrailFrameHalf, pixel.y() - kTrailFrameHalf, 2 * kTrailFrameHalf + 1,
                 2 * kTrailFrameHalf + 1);
}

namespace {

// Filled rectangles rather than lines: exact pixels whatever the painter's pen settings.
void drawCross(QPainter& painter, const QPoint& at) {
    painter.fillRect(QRect(at.x() - kTrailArm, at.y(), 2 * kTrailArm + 1, 1), kTrailColour);
    painter.fillRect(QRect(at.x(), at.y() - kTrailArm, 1, 2 * kTrailArm + 1), kTrailColour);
}

void drawFrame(QPainter& painter, const QPoint& at) {
    const QRect box = trailMarkBounds(at);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), kTrailColour);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), kTrailColour);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), kTrailColour);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), kTrailColour);
}

} // namespace

void drawTrail(QPainter& painter, const std::vector<TrailMark>& marks, int currentFrame) {
    for (const TrailMark& mark : marks) {
        drawCross(painter, mark.pixel);
        if (mark.frame == currentFrame)
            drawFrame(painter, mark.pixel);
    }
}

} // namespace tavo
