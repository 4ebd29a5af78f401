#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace tavo::filmgen {

// Experiments of a physics lesson other than throws, filmed the way a phone films them: a body
// in front of a finely textured wall, smeared by the exposure, with sensor noise, as H.264 at a
// phone's quality. Each is made from its own equation of motion, which gives the truth.
enum class MotionFilmKind {
    Pendulum, // a bob on a string, 20° amplitude, lightly damped: θ'' = −(g/L)·sin θ − 2δ·θ'
    Spring, // a ball hanging on a spring, swinging up and down, damped
    Drag,   // a ball dropped from rest at t = 0, with a drag proportional to its speed
};

struct MotionFilmInfo {
    MotionFilmKind kind;
    QString name; // command-line name
};
const std::vector<MotionFilmInfo>& motionFilmKinds();

struct MotionFilmTruth {
    QSize pictureSize;
    int fps = 25;
    int zeroFrame = 0;     // the picture at t = 0
    double mmPerPixel = 0; // the scene's scale, the same along x and y
    double bodyRadius = 0; // film pixels
    QPointF pivot;         // the pendulum's pivot or the spring's hook, in film pixels
    // The body's centre in film pixels at the middle of each picture's exposure (the integer n
    // standing for the centre of pixel n).
    std::vector<QPointF> places;
    // Pendulum and spring: the period in s and the damping δ in 1/s. The pendulum's period is
    // the mean interval between the upward zero crossings of its swing over the film (a large
    // swing is slower: the period shortens as the swing dies down).
    double period = 0;
    double damping = 0;
    // Drag: the speed approached, downwards in mm/s, and the time constant in s.
    double terminalSpeed = 0;
    double timeConstant = 0;
};

class MotionScene {
public:
    explicit MotionScene(MotionFilmKind kind);
    ~MotionScene();
    MotionScene(const MotionScene&) = delete;
    MotionScene& operator=(const MotionScene&) = delete;

    const MotionFilmTruth& truth() const;
    QImage picture(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Writes the film (H.264 with B pictures at CRF 27 in MP4) and gives its truth.
// Throws std::runtime_error with a German text on failure.
MotionFilmTruth makeMotionFilm(MotionFilmKind kind, const QString& path);

} // namespace tavo::filmgen
