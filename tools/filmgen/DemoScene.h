#pragma once

#include "FilmWriter.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

namespace tavo::filmgen {

// The demo film: a red ball kicked off the ground and flying an oblique throw, filmed side-on in
// front of a hedge, with a white ground line and a one-metre rod lying on the ground. The picture
// is made from the physics, so every frame's true ball position is known exactly.
//
// Pixel coordinates are those of the picture (and of the video panel, where the film is drawn at
// its own size from the top-left corner): x to the right, y downwards, and the integer value n
// stands for the centre of pixel column or row n. A press on pixel (round(x), round(y)) therefore
// hits the pixel that holds the ball's centre.
struct DemoFrameTruth {
    int frame = 0;
    double xPx = 0; // ball centre in pixels
    double yPx = 0;
    double xMm = 0; // ball centre in mm from the throw's start on the ground line, y upwards
    double yMm = 0;
};

struct DemoTruth {
    QSize pictureSize;
    int fps = 0;
    int frameCount = 0;
    double gravity = 0;    // m/s²
    double mmPerPixel = 0; // the scene's true scale
    double ballRadiusPx = 0;
    int groundLineY = 0;  // pixel row of the ground line
    int throwStartX = 0;  // pixel column of the ball's centre before the throw
    int launchFrame = 0;  // last frame at rest; the throw starts here (t = 0)
    int landingFrame = 0; // first frame with the ball back on the ground
    QPoint scaleBarStart; // the rod's two end marks (the pixels to press on)
    QPoint scaleBarEnd;
    double scaleBarLengthMm = 0;
    std::vector<DemoFrameTruth> frames; // one per frame, in order
};

class DemoScene {
public:
    DemoScene();

    const DemoTruth& truth() const { return truth_; }
    // The picture of frame `index` (0 .. frameCount - 1).
    QImage picture(int index) const;

private:
    QImage background_;
    DemoTruth truth_;
};

// Writes the truth as JSON (the scene's constants and one entry per frame).
void writeDemoTruth(const DemoTruth& truth, const QString& path);
// The truth file that belongs to a demo film: "demo.mpeg" gives "demo.truth.json" beside it.
QString demoTruthPath(const QString& filmPath);
// How the demo film and the films made from its scene are written, at `size`: MPEG-1 in a
// program stream at the scene's frame rate.
FilmOptions demoFilmOptions(const QSize& size);
// Writes the demo film and its truth file beside it.
// Throws std::runtime_error with a German text on failure.
void makeDemoFilm(const QString& filmPath);

} // namespace tavo::filmgen
