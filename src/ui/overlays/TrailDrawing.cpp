/*
 * Turns recorded points into one-pixel-thick rectangles and fills them colour by colour. The
 * helpers only append to a list, and drawTrail paints each list in a single call.
 */
#include "ui/overlays/TrailDrawing.h"

#include <QPainter>
#include <QVarLengthArray>

namespace tavo {

QRect trailMarkBounds(const QPoint& pixel) {
    // Eleven pixels square: a mark at x = 20 reaches from 15 to 25, while its cross covers 17 to
    // 23. addFrame draws on this very edge, so a larger frame must be made here for repaints to
    // cover it.
    return QRect(pixel.x() - kTrailFrameHalf, pixel.y() - kTrailFrameHalf, 2 * kTrailFrameHalf + 1,
                 2 * kTrailFrameHalf + 1);
}

namespace {

void addCross(QVarLengthArray<QRect, 1024>& rects, const QPoint& at) {
    rects.append(QRect(at.x() - kTrailArm, at.y(), 2 * kTrailArm + 1, 1));
    rects.append(QRect(at.x(), at.y() - kTrailArm, 1, 2 * kTrailArm + 1));
}

void addHollow(QVarLengthArray<QRect, 1024>& rects, const QPoint& at) {
    const int side = 2 * kTrailArm + 1;
    const int left = at.x() - kTrailArm;
    const int top = at.y() - kTrailArm;
    rects.append(QRect(left, top, side, 1));
    rects.append(QRect(left, top + side - 1, side, 1));
    // The upright sides leave out the corners the level ones already hold, so they are 5 high in a
    // square of 7.
    rects.append(QRect(left, top + 1, 1, side - 2));
    rects.append(QRect(left + side - 1, top + 1, 1, side - 2));
}

void addFrame(QVarLengthArray<QRect, 1024>& rects, const QPoint& at) {
    const QRect box = trailMarkBounds(at);
    rects.append(QRect(box.left(), box.top(), box.width(), 1));
    rects.append(QRect(box.left(), box.bottom(), box.width(), 1));
    rects.append(QRect(box.left(), box.top() + 1, 1, box.height() - 2));
    rects.append(QRect(box.right(), box.top() + 1, 1, box.height() - 2));
}

} // namespace

// All marks as filled rectangles without a pen, in one call: exact pixels whatever the
// painter's pen, and about half the time of one call per rectangle.
// One call per colour, so one body's trail is still a single call.
void drawTrail(QPainter& painter, const std::vector<TrailMark>& marks, int currentFrame) {
    // Colours are kept in order of first appearance, so where marks of two colours overlap, the
    // one whose colour appears later in the list lies on top.
    QVarLengthArray<QRgb, 8> colours;
    for (const TrailMark& mark : marks)
        if (!colours.contains(mark.colour))
            colours.append(mark.colour);
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const QRgb colour : colours) {
        // A cross takes two rectangles, a hollow square four and a frame four more; beyond 1024
        // the list moves to the heap.
        QVarLengthArray<QRect, 1024> rects;
        for (const TrailMark& mark : marks) {
            if (mark.colour != colour)
                continue;
            if (mark.hollow)
                addHollow(rects, mark.pixel);
            else
                addCross(rects, mark.pixel);
            if (mark.frame == currentFrame)
                addFrame(rects, mark.pixel);
        }
        // fromRgb ignores the alpha part, so marks are opaque and the doubled centre of a cross
        // does not show.
        painter.setBrush(QColor::fromRgb(colour));
        painter.drawRects(rects.constData(), int(rects.size()));
    }
    painter.restore();
}

} // namespace tavo
