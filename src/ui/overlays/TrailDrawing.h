#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;

namespace tavo {

// Magenta is rare in filmed scenes and differs from both white and black in brightness and
// hue, so the marks stay visible on light and dark pictures; the markers are red.
inline const QColor kTrailColour{255, 0, 255};

// One recorded point as the trail shows it: where it was pressed (panel pixels) and on which
// picture of the film.
struct TrailMark {
    QPoint pixel;
    int frame = 0;
    // A place automatic tracking was not sure of, which the pupil confirmed: drawn as the
    // outline of a square instead of a cross.
    bool hollow = false;
    // The body's colour (several bodies are told apart by it).
    QRgb colour = kTrailColour.rgb();
};

// Each mark is a cross (or a hollow square) 7 pixels wide and high; the marks of the picture now
// shown get a square frame around the cross as well.
constexpr int kTrailArm = 3;
constexpr int kTrailFrameHalf = 5;

// The pixels a mark at `pixel` may paint (highlighted or not).
QRect trailMarkBounds(const QPoint& pixel);

// Paints the marks over whatever `painter` already holds, each in its colour; marks recorded on
// `currentFrame` are highlighted. Nothing but the marks' own pixels is touched.
void drawTrail(QPainter& painter, const std::vector<TrailMark>& marks, int currentFrame);

} // namespace tavo
