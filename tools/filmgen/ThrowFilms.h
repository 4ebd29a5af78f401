#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace tavo::filmgen {

// Throws filmed the way a phone films a classroom, for automatic tracking: a ball rests until
// t = 0 and then flies, in front of a finely textured wall, smeared by the exposure, with sensor
// noise, written as H.264 with B pictures at a phone's quality. Each kind adds what makes a
// tracker fail in real footage. Lengths are given for a 640 pixel wide film and scale with the
// width; the height is 9/16 of it.
enum class ThrowFilmKind {
    FromRest,   // rests, then jumps 15 to 40 pixels per picture; disks of its own size on the wall
    Blur60,     // 1/60 s exposure at 25 to 35 pixels per picture
    Blur120,    // 1/120 s exposure at 25 to 35 pixels per picture
    Distractor, // a hand larger than the ball moves close to the flight path
    Pattern,    // the ball crosses a colourful printed box
    Turned,     // the camera is turned by 4 degrees; hand and box as well, 1/120 s exposure
    // Harder films, beside the phone throws:
    SlowMotion, // filmed at 240 pictures a second and stored at 30: 2 to 4 pixels per picture,
                // over a textured wall and a printed box the hand-held camera slowly sways
                // across
    LookAlikes, // rests, then jumps 15 to 29 pixels per picture, over a busy, colourful print,
                // with two balls of its size (one of its colour) moving on their own paths
};

struct ThrowFilmInfo {
    ThrowFilmKind kind;
    QString name; // command-line name
};
// The phone throws (SlowMotion and LookAlikes are not among them).
const std::vector<ThrowFilmInfo>& throwFilmKinds();
// The harder films: SlowMotion and LookAlikes.
const std::vector<ThrowFilmInfo>& hardThrowFilmKinds();

struct ThrowFilmTruth {
    QSize pictureSize;
    int fps = 25;           // pictures a second as stored in the film
    int capturedFps = 25;   // pictures a second as filmed (slow motion films faster)
    int launchFrame = 0;    // the last picture at rest (t = 0); the flight follows it
    double gravity = 0;     // film pixels per picture², straight down in the scene
    double turnDegrees = 0; // the camera's turn: the scene appears turned anticlockwise by it
    double ballRadius = 0;  // film pixels
    // The ball's centre in film pixels at the middle of each picture's exposure. Pixel
    // convention: the integer n stands for the centre of pixel column or row n, so pixel n
    // covers n - 0.5 .. n + 0.5 (the ball is painted at place + (0.5, 0.5) in QPainter's
    // coordinates, where pixel n covers n .. n + 1).
    std::vector<QPointF> places;
};

class ThrowScene {
public:
    ThrowScene(ThrowFilmKind kind, int width);
    ~ThrowScene();
    ThrowScene(const ThrowScene&) = delete;
    ThrowScene& operator=(const ThrowScene&) = delete;

    const ThrowFilmTruth& truth() const;
    // The picture of frame `index`, as the camera sees it (with its noise).
    QImage picture(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Writes the film (H.264 with B pictures at CRF 27 in MP4) and gives its truth.
// Throws std::runtime_error with a German text on failure.
ThrowFilmTruth makeThrowFilm(ThrowFilmKind kind, int width, const QString& path);

} // namespace tavo::filmgen
