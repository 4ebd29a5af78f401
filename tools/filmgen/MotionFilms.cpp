/*
 * Makes physics films whose exact motion is known. The MotionScene constructor settles the scale,
 * timing and geometry of one experiment, integrates the swing table if it is a pendulum, paints
 * the wall and then records where the body is on every picture. picture() uses the same placeAt()
 * to draw the body smeared over its exposure, so the drawing and the recorded truth cannot drift
 * apart. makeMotionFilm() encodes the pictures in index order and returns that truth.
 */
#include "MotionFilms.h"

#include "ClassroomWall.h"
#include "FilmWriter.h"
#include "SensorNoise.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tavo::filmgen {

namespace {

constexpr double kNoiseSigma = 3; // sensor noise, levels per channel
constexpr int kCrf = 27;
constexpr double kG = 9810.0; // mm/s²

// The pendulum: 600 mm long, 20° out and let go 0.1 s before t = 0, δ = 0.03 1/s, 10 s.
constexpr double kLength = 600.0;
constexpr double kAmplitude = 20.0 * M_PI / 180.0;
constexpr double kPendulumDamping = 0.03;
constexpr double kPendulumSeconds = 10.0;
constexpr double kLetGo = -0.1;
// At 25 pictures per second this makes a step of 1/1200 s, so t = 0 falls on entry 120 of the
// swing table.
constexpr int kStepsPerPicture = 48; // integration steps of the swing per picture

// The spring: a period of 0.8 s, δ = 0.2 1/s, 60 mm out at t = 0, 8 s.
constexpr double kSpringPeriod = 0.8;
constexpr double kSpringDamping = 0.2;
constexpr double kSpringAmplitude = 60.0;
constexpr double kSpringSeconds = 8.0;

// The drop: τ = 0.2 s, so that the speed approached is g·τ; at rest for 10 pictures of 50.
constexpr double kTau = 0.2;
constexpr int kRestPictures = 10;
constexpr int kFallPictures = 60;

// θ and θ' of the damped pendulum, one fourth-order Runge–Kutta step of `h` seconds.
void pendulumStep(double& theta, double& omega, double h) {
    const auto accel = [](double th, double om) {
        return -(kG / kLength) * std::sin(th) - 2 * kPendulumDamping * om;
    };
    const double k1t = omega, k1o = accel(theta, omega);
    const double k2t = omega + h / 2 * k1o, k2o = accel(theta + h / 2 * k1t, omega + h / 2 * k1o);
    const double k3t = omega + h / 2 * k2o, k3o = accel(theta + h / 2 * k2t, omega + h / 2 * k2o);
    const double k4t = omega + h * k3o, k4o = accel(theta + h * k3t, omega + h * k3o);
    theta += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t);
    omega += h / 6 * (k1o + 2 * k2o + 2 * k3o + k4o);
}

// A coil spring from `top` down to `bottom` as a zigzag.
QPainterPath springPath(QPointF top, QPointF bottom, double halfWidth, int coils) {
    QPainterPath path(top);
    // With 14 coils the length is cut into 30 parts: a straight one at each end and 28 between
    // them, each with a corner in its middle. The zigzag stretches with the ball because the parts
    // scale with the distance.
    const QPointF step = (bottom - top) / (2.0 * coils + 2);
    path.lineTo(top + step);
    for (int i = 1; i <= 2 * coils; ++i)
        path.lineTo(top + step * (i + 0.5) + QPointF(i % 2 ? halfWidth : -halfWidth, 0));
    path.lineTo(bottom - step);
    path.lineTo(bottom);
    return path;
}

} // namespace

const std::vector<MotionFilmInfo>& motionFilmKinds() {
    static const std::vector<MotionFilmInfo> kinds = {
        {MotionFilmKind::Pendulum, QStringLiteral("pendulum")},
        {MotionFilmKind::Spring, QStringLiteral("spring")},
        {MotionFilmKind::Drag, QStringLiteral("drag")},
    };
    return kinds;
}

struct MotionScene::Impl {
    MotionFilmKind kind;
    MotionFilmTruth truth;
    QImage background;
    // Pendulum and spring keep this value; the drop sets a shorter one.
    double exposureSeconds = 1.0 / 60;
    // The pendulum's angle every 1/(fps·kStepsPerPicture) s from kLetGo on.
    std::vector<double> swing;

    double stepSeconds() const { return 1.0 / (truth.fps * kStepsPerPicture); }
    // Interpolates linearly between two table entries. Times outside the table give its first or
    // last angle. The lower bound is applied before the cast, since a negative double must not be
    // turned into size_t. The table needs at least two entries, so this works only for the
    // pendulum.
    double angleAt(double t) const {
        const double at = (t - kLetGo) / stepSeconds();
        const size_t i = std::min(size_t(std::max(at, 0.0)), swing.size() - 2);
        const double f = std::clamp(at - double(i), 0.0, 1.0);
        return swing[i] * (1 - f) + swing[i + 1] * f;
    }

    // The body's centre in film pixels at t seconds.
    QPointF placeAt(double t) const {
        // Lengths in the equations are millimetres: at 2 mm per pixel the 600 mm string is 300
        // pixels long.
        const double px = 1.0 / truth.mmPerPixel;
        switch (kind) {
        case MotionFilmKind::Pendulum: {
            const double th = angleAt(t);
            return truth.pivot + QPointF(std::sin(th), std::cos(th)) * kLength * px;
        }
        case MotionFilmKind::Spring: {
            // Downwards is positive, as in the film. The ball swings about a point 300 mm below
            // the hook, which is y = 20 + 150 = 170, and starts 60 mm lower at y = 200.
            const double down = kSpringAmplitude * std::exp(-kSpringDamping * t) *
                                std::cos(2 * M_PI * t / kSpringPeriod);
            return truth.pivot + QPointF(0, (300.0 + down) * px);
        }
        case MotionFilmKind::Drag: {
            // Before t = 0 the body rests at its start. This also matters for the picture at t =
            // 0, whose exposure begins earlier. After 1.2 s the fall is about 1963 mm, or 491
            // pixels, which ends at y = 551 of 640.
            const double u = std::max(t, 0.0);
            const double fallen = kG * kTau * (u - kTau * (1 - std::exp(-u / kTau)));
            return QPointF(180, 60) + QPointF(0, fallen * px);
        }
        }
        return {};
    }

    void drawBody(QPainter& p, double t) const {
        // Places count pixel n's centre as n, while QPainter puts it at n + 0.5.
        const QPointF c = placeAt(t) + QPointF(0.5, 0.5);
        const double r = truth.bodyRadius;
        const QPointF top = truth.pivot + QPointF(0.5, 0.5);
        if (kind == MotionFilmKind::Pendulum) {
            p.setPen(QPen(QColor(40, 40, 40), 1.5));
            p.drawLine(top, c);
        } else if (kind == MotionFilmKind::Spring) {
            p.setPen(QPen(QColor(90, 90, 100), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(springPath(top, c - QPointF(0, r), 9, 14));
        }
        p.setPen(Qt::NoPen);
        QRadialGradient shade(c - QPointF(0.35 * r, 0.35 * r), 1.4 * r);
        shade.setColorAt(0, QColor(255, 170, 140));
        shade.setColorAt(0.4, QColor(222, 52, 30));
        shade.setColorAt(1, QColor(110, 16, 10));
        p.setBrush(shade);
        p.drawEllipse(c, r, r);
    }
};

MotionScene::MotionScene(MotionFilmKind kind) : d_(std::make_unique<Impl>()) {
    Impl& d = *d_;
    d.kind = kind;
    MotionFilmTruth& t = d.truth;
    t.mmPerPixel = 2.0;
    int pictures = 0;
    switch (kind) {
    case MotionFilmKind::Pendulum: {
        t.pictureSize = QSize(640, 360);
        t.fps = 25;
        t.bodyRadius = 10;
        t.pivot = QPointF(320, 24);
        // The extra picture includes both ends: 10 s at 25 per second are 251 pictures.
        pictures = int(std::lround(kPendulumSeconds * t.fps)) + 1;
        t.damping = kPendulumDamping;
        double theta = kAmplitude, omega = 0.0;
        // Needs fps, so that has to be set first.
        const double h = d.stepSeconds();
        // The table runs a second past the film, so the exposure of the last picture still lies
        // inside it.
        const double until = kPendulumSeconds + 1.0;
        std::vector<double> upward;
        d.swing.push_back(theta);
        for (double now = kLetGo; now < until; now += h) {
            const double before = theta;
            pendulumStep(theta, omega, h);
            d.swing.push_back(theta);
            // Linear interpolation inside the step: going from -0.001 to 0.003 puts the crossing a
            // quarter of a step after `now`. The value is used only on a change of sign, where the
            // divisor is not zero.
            const double crossing = now + h * before / (before - theta);
            if (before < 0 && theta >= 0 && crossing >= 0 && crossing <= kPendulumSeconds)
                upward.push_back(crossing);
        }
        // Needs at least two crossings. With a swing of roughly 1.6 s the film holds several, and
        // n of them enclose n - 1 periods.
        t.period = (upward.back() - upward.front()) / double(upward.size() - 1);
        break;
    }
    case MotionFilmKind::Spring:
        t.pictureSize = QSize(640, 360);
        t.fps = 25;
        t.bodyRadius = 12;
        t.pivot = QPointF(320, 20);
        pictures = int(std::lround(kSpringSeconds * t.fps)) + 1;
        t.period = kSpringPeriod;
        t.damping = kSpringDamping;
        break;
    case MotionFilmKind::Drag:
        t.pictureSize = QSize(360, 640);
        t.fps = 50;
        t.bodyRadius = 9;
        t.mmPerPixel = 4.0;
        t.pivot = QPointF(180, 60);
        t.zeroFrame = kRestPictures;
        pictures = kRestPictures + kFallPictures + 1;
        d.exposureSeconds = 1.0 / 250;
        t.terminalSpeed = kG * kTau;
        t.timeConstant = kTau;
        break;
    }
    d.background = classroomWall(t.pictureSize, 1.0);
    // Comes last because placeAt() reads the scale, the pivot and the swing table. For the drop,
    // picture 10 is t = 0 and the ones before it have negative times.
    for (int i = 0; i < pictures; ++i)
        t.places.push_back(d.placeAt(double(i - t.zeroFrame) / t.fps));
}

MotionScene::~MotionScene() = default;

const MotionFilmTruth& MotionScene::truth() const {
    return d_->truth;
}

QImage MotionScene::picture(int index) const {
    const Impl& d = *d_;
    QImage picture = d.background.copy();
    if (d.kind == MotionFilmKind::Pendulum || d.kind == MotionFilmKind::Spring) {
        // This painter ends with its block, since an image can have only one active painter at a
        // time. The bar it draws ends 2 pixels above the pivot.
        QPainter p(&picture);
        p.fillRect(QRectF(d.truth.pivot - QPointF(30, 12), QSizeF(60, 10)), QColor(70, 70, 80));
    }
    // The body summed over its exposure in 16-bit channels, one sample per pixel of travel:
    // the smear's middle is the body's place at the picture's time.
    const double t = double(index - d.truth.zeroFrame) / d.truth.fps;
    const double open = d.exposureSeconds;
    const double travel = QLineF(d.placeAt(t - open / 2), d.placeAt(t + open / 2)).length();
    // Samples lie about half a pixel apart: 3.2 pixels of travel give 8 samples with 7 gaps of
    // 0.46 pixels.
    const int samples = std::max(1, int(std::ceil(2 * travel)) + 1);
    QImage body(picture.size(), QImage::Format_RGBA64_Premultiplied);
    body.fill(Qt::transparent);
    QPainter bp(&body);
    bp.setRenderHint(QPainter::Antialiasing);
    bp.setCompositionMode(QPainter::CompositionMode_Plus);
    // Each sample adds its share, so a pixel the falling ball covers in 2 of 5 samples becomes 2/5
    // opaque. Such small shares would round badly in 8-bit channels.
    bp.setOpacity(1.0 / samples);
    for (int k = 0; k < samples; ++k)
        d.drawBody(bp, samples > 1 ? t + open * (double(k) / (samples - 1) - 0.5) : t);
    bp.end();
    QPainter p(&picture);
    p.drawImage(0, 0, body);
    p.end();
    // Noise comes after all drawing, so wall and body get the same grain. The seed depends on the
    // index alone: a picture is repeatable, yet its grain differs from its neighbours'.
    addSensorNoise(picture, quint32(5000 + index), kNoiseSigma);
    return picture;
}

MotionFilmTruth makeMotionFilm(MotionFilmKind kind, const QString& path) {
    const MotionScene scene(kind);
    const MotionFilmTruth& truth = scene.truth();
    FilmOptions o;
    o.format = QStringLiteral("mp4");
    o.codec = QStringLiteral("libx264");
    o.width = truth.pictureSize.width();
    o.height = truth.pictureSize.height();
    o.fpsNum = truth.fps;
    // At most two seconds between key pictures.
    o.gopSize = 2 * truth.fps;
    o.bFrames = 2;
    o.crf = kCrf;
    FilmWriter writer(path, o);
    // Written in index order, so picture i of the film belongs to places[i].
    for (int i = 0; i < int(truth.places.size()); ++i)
        writer.write(scene.picture(i));
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
