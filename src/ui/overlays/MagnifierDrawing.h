#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QImage;
class QPainter;

namespace tavo {

// The magnifier shows 31 x 31 of the film's own pixels, each as a 4 x 4 block, inside a
// two-pixel frame (black outside, white inside, so it stands out on any picture).
constexpr int kMagnifierZoom = 4;
constexpr int kMagnifierSpan = 31;
constexpr int kMagnifierBorder = 2;
constexpr int kMagnifierSide = kMagnifierSpan * kMagnifierZoom + 2 * kMagnifierBorder;
// Horizontal distance between the cursor's pixel and the magnifier, enough to clear an arrow
// cursor's picture.
constexpr int kMagnifierGap = 24;

// Where the magnifier goes for the cursor at `cursor` (panel pixels) in a panel of `panel`:
// beside the cursor, right if there is room, else left, vertically centred on it and kept
// inside the panel; if neither side has room, below or above it. The rectangle lies inside
// the panel and never holds the cursor's pixel; it is null when the panel is too small for
// that.
QRect placeMagnifier(const QSize& panel, const QPoint& cursor);

// The film pixel that lies under the centre of panel pixel `panelPixel` when the film's
// pictures of `filmSize` are shown at `shownSize` (the same size unless the film was scaled
// down to fit the panel).
QPoint filmPixelUnder(const QPoint& panelPixel, const QSize& shownSize, const QSize& filmSize);

// The 4 x 4 block inside the magnifier that shows the centre film pixel, the one a press
// would measure; the cross hair points at it from all four sides.
QRect magnifierCentreBlock();

// The film pixels the magnifier shows around `filmCentre`.
QRect magnifierArea(const QPoint& filmCentre);

// Paints the magnifier with its top-left corner at `topLeft`: the film's pixels around
// `filmCentre`, enlarged, with the cross hair. `pixels` holds film pixels from its offset() on
// (a whole picture, or a piece of one); film pixels it does not hold are grey.
void drawMagnifier(QPainter& painter, const QPoint& topLeft, const QImage& pixels,
                   const QPoint& filmCentre);

} // namespace tavo
