/*
 * Works out where a loupe goes beside the cursor, which film pixel lies under a panel pixel, and
 * how the enlarged cut-out is painted. The geometry functions keep no state and work in whole
 * numbers. drawMagnifier paints from the outside in: frame, then the piece cutOut copies from the
 * film, then the cross hair. The cut-out and the cross hair both take their place from
 * magnifierArea and magnifierCentreBlock, so the arms point at the film pixel passed as the
 * centre.
 */
#include "ui/overlays/MagnifierDrawing.h"

#include "ui/overlays/TrailDrawing.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace tavo {

namespace {

// The span is odd, so 15 pixels lie on either side of the centre one: 15 + 1 + 15 = 31.
constexpr int kHalfSpan = kMagnifierSpan / 2;
constexpr int kZoomedSide = kMagnifierSpan * kMagnifierZoom;
// The cross hair's arms are two pixels wide and stop this far short of the centre block, so
// the measured pixel and its neighbours stay visible.
constexpr int kArmWidth = 2;
constexpr int kArmGap = 4;
const QColor kOutsideFilm(128, 128, 128);

// Keeps `start` so that [start, start + length) lies inside [0, limit); assumes it fits.
int clampInto(int start, int length, int limit) {
    // std::clamp needs its lower bound not above its upper one, so a length greater than the limit
    // must be ruled out before the call.
    return std::clamp(start, 0, limit - length);
}

} // namespace

QRect placeMagnifier(const QSize& panel, const QPoint& cursor) {
    const int side = kMagnifierSide;
    // The side is 31 * 4 + 2 * 2 = 128; returning early here also keeps the bounds in clampInto in
    // order.
    if (panel.width() < side || panel.height() < side)
        return {};
    const int rightX = cursor.x() + kMagnifierGap;
    // The + 1 makes both gaps equal. For a cursor at x = 600 in a panel 640 wide, the right place
    // would end beyond the panel, so the left one is taken: it covers 449 to 576, and 576 is 24
    // short of 600.
    const int leftX = cursor.x() - kMagnifierGap - side + 1;
    const int centredY = clampInto(cursor.y() - side / 2, side, panel.height());
    if (rightX + side <= panel.width())
        return QRect(rightX, centredY, side, side);
    if (leftX >= 0)
        return QRect(leftX, centredY, side, side);
    // Reached when neither side has room, as with x = 100 in a panel 200 wide. The gap is now
    // vertical, so centring horizontally cannot put the rectangle over the cursor.
    const int belowY = cursor.y() + kMagnifierGap;
    const int aboveY = cursor.y() - kMagnifierGap - side + 1;
    const int centredX = clampInto(cursor.x() - side / 2, side, panel.width());
    if (belowY + side <= panel.height())
        return QRect(centredX, belowY, side, side);
    if (aboveY >= 0)
        return QRect(centredX, aboveY, side, side);
    return {};
}

QPoint filmPixelUnder(const QPoint& panelPixel, const QSize& shownSize, const QSize& filmSize) {
    // An empty size would make the divisor below zero or negative.
    if (shownSize.isEmpty() || shownSize == filmSize)
        return panelPixel;
    // floor((p + 1/2) * film / shown) in whole numbers.
    auto map = [](int p, int shown, int film) {
        // With 1920 film pixels shown on 640, panel pixel 10 gives 21 * 1920 / 1280 = 31.5, so
        // film pixel 31, the middle of 30 to 32. The wide type keeps the product from overflowing
        // an int.
        const long long twice = (2LL * p + 1) * film;
        const long long den = 2LL * shown;
        // Integer division cuts towards zero, so negative values are rounded away from it by hand:
        // panel pixel -1 in the same film gives -1.5 and must become -2.
        return int(twice >= 0 ? twice / den : -((-twice + den - 1) / den));
    };
    return QPoint(map(panelPixel.x(), shownSize.width(), filmSize.width()),
                  map(panelPixel.y(), shownSize.height(), filmSize.height()));
}

QRect magnifierArea(const QPoint& filmCentre) {
    // Not clipped to the film: a centre at x = 3 gives -12 to 18, and cutOut leaves the part
    // without pixels grey.
    return QRect(filmCentre - QPoint(kHalfSpan, kHalfSpan), QSize(kMagnifierSpan, kMagnifierSpan));
}

QRect magnifierCentreBlock() {
    // Counted from the magnifier's own corner: 2 + 15 * 4 = 62, so the block covers 62 to 65.
    const int at = kMagnifierBorder + kHalfSpan * kMagnifierZoom;
    return QRect(at, at, kMagnifierZoom, kMagnifierZoom);
}

namespace {

// The film's pixels around `centre`, one image pixel each, grey where `pixels` has none.
QImage cutOut(const QImage& pixels, const QPoint& centre) {
    QImage piece(kMagnifierSpan, kMagnifierSpan, QImage::Format_RGB32);
    piece.fill(kOutsideFilm);
    const QRect wanted = magnifierArea(centre);
    const QRect held(pixels.offset(), pixels.size());
    // Wanted and held are both in film pixels, so they can be intersected directly. The overlap is
    // then shifted twice: by the wanted corner for its place in the piece, and by the held corner
    // for its place in the source image.
    const QRect available = wanted & held;
    if (!available.isEmpty()) {
        QPainter painter(&piece);
        painter.drawImage(available.topLeft() - wanted.topLeft(), pixels,
                          available.translated(-held.topLeft()));
    }
    return piece;
}

void drawCrossHair(QPainter& painter, const QRect& zoomed) {
    const QRect block = magnifierCentreBlock().translated(
        zoomed.topLeft() - QPoint(kMagnifierBorder, kMagnifierBorder));
    // Centres the two-pixel arm on the four-pixel block, leaving one pixel on either side.
    const int armX = block.left() + (kMagnifierZoom - kArmWidth) / 2;
    const int armY = block.top() + (kMagnifierZoom - kArmWidth) / 2;
    const int nearLeft = block.left() - kArmGap;
    const int farRight = block.right() + kArmGap;
    const int nearTop = block.top() - kArmGap;
    const int farBottom = block.bottom() + kArmGap;
    painter.fillRect(QRect(zoomed.left(), armY, nearLeft - zoomed.left(), kArmWidth), kTrailColour);
    // right() is the last pixel inside a rectangle, hence the + 1. Counted from the magnifier's
    // corner, this arm covers 70 to 125 and the left one 2 to 57, both 56 long.
    painter.fillRect(QRect(farRight + 1, armY, zoomed.right() - farRight, kArmWidth), kTrailColour);
    painter.fillRect(QRect(armX, zoomed.top(), kArmWidth, nearTop - zoomed.top()), kTrailColour);
    painter.fillRect(QRect(armX, farBottom + 1, kArmWidth, zoomed.bottom() - farBottom),
                     kTrailColour);
}

} // namespace

void drawMagnifier(QPainter& painter, const QPoint& topLeft, const QImage& pixels,
                   const QPoint& filmCentre) {
    const QRect outer(topLeft, QSize(kMagnifierSide, kMagnifierSide));
    painter.fillRect(outer, Qt::black);
    // Each fill covers the middle of the one before, so one pixel of black and one of white remain
    // around the picture; the order matters.
    painter.fillRect(outer.adjusted(1, 1, -1, -1), Qt::white);
    const QRect zoomed(topLeft + QPoint(kMagnifierBorder, kMagnifierBorder),
                       QSize(kZoomedSide, kZoomedSide));
    // Whole-number enlargement without smoothing: every film pixel becomes an exact block.
    painter.drawImage(zoomed.topLeft(), cutOut(pixels, filmCentre)
                                            .scaled(kZoomedSide, kZoomedSide, Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation));
    drawCrossHair(painter, zoomed);
}

} // namespace tavo
