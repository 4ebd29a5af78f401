#include "ThrowFilms.h"

#include "ClassroomWall.h"
#include "FilmWriter.h"
#include "SensorNoise.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace tavo::filmgen {

namespace {

constexpr int kFps = 25;
constexpr int kRestFrames = 5; // pictures at rest before and including t = 0
constexpr double kBallRadius = 7;
constexpr double kNoiseSigma = 3; // sensor noise, levels per channel
constexpr int kCrf = 27;
constexpr double kTurnDegrees = 4;

// A scene in the lengths of a 640 pixel wide film, per picture.
struct Throw {
    QPointF start;
    double vx = 0, vy = 0, gravity = 0; // pixels per picture, per picture²
    int flightFrames = 0;
    double exposureSeconds = 0;
    bool disks = false, hand = false, box = false, turned = false;
};

Throw throwOf(ThrowFilmKind kind) {
    // 25 to 32 pixels per picture over the whole flight.
    Throw fast{QPointF(40, 250), 25, -20, 2, 22, 1.0 / 120};
    switch (kind) {
    case ThrowFilmKind::FromRest: // 16 pixels per picture at the top, 39 at the start
        return Throw{QPointF(60, 290), 16, -36, 2.8, 22, 1.0 / 250, true};
    case ThrowFilmKind::Blur60:
        fast.exposureSeconds = 1.0 / 60;
        return fast;
    case ThrowFilmKind::Blur120:
        return fast;
    case ThrowFilmKind::Distractor:
        fast.hand = true;
        return fast;
    case ThrowFilmKind::Pattern:
        fast.box = true;
        return fast;
    case ThrowFilmKind::Turned:
        fast.hand = fast.box = fast.turned = true;
        return fast;
    }
    return fast;
}

// Disks of the ball's size and other colours beside the flight path of FromRest.
void drawDisks(QPainter& p, double s) {
    const QColor colours[] = {QColor(40, 80, 200), QColor(40, 150, 60), QColor(230, 200, 40),
                              QColor(245, 245, 245), QColor(60, 50, 50)};
    const QPointF places[] = {{130, 150}, {205, 115}, {280, 60}, {340, 105}, {395, 130}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(places[i] * s + QPointF(0.5, 0.5), kBallRadius * s, kBallRadius * s);
    }
}

// A printed box the flight crosses: a grid of saturated colours.
void drawBox(QPainter& p, double s) {
    const QColor colours[] = {QColor(250, 210, 20), QColor(20, 60, 190),   QColor(30, 160, 70),
                              QColor(150, 20, 40),  QColor(240, 240, 240), QColor(200, 40, 160),
                              QColor(250, 130, 20), QColor(30, 30, 30)};
    const double cell = 16 * s;
    const QPointF corner(250 * s, 110 * s);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col)
            p.fillRect(QRectF(corner + QPointF(col * cell, row * cell), QSizeF(cell, cell)),
                       colours[(row * 3 + col * 5) % 8]);
}

// A pupil's hand near the flight path, moving: a palm and four fingers, larger than the ball.
void drawHand(QPainter& p, double s, int frame) {
    const QPointF palm(
        QPointF(330 + 25 * std::sin(0.35 * frame), 175 + 30 * std::cos(0.3 * frame)) * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 172, 140));
    p.drawEllipse(palm, 16 * s, 20 * s);
    for (int f = 0; f < 4; ++f)
        p.drawRoundedRect(QRectF(palm + QPointF((-15 + 8 * f) * s, -42 * s), QSizeF(6 * s, 26 * s)),
                          3 * s, 3 * s);
    p.setBrush(QColor(190, 140, 112));
    p.drawEllipse(palm + QPointF(6 * s, 8 * s), 8 * s, 6 * s);
}

} // namespace

const std::vector<ThrowFilmInfo>& throwFilmKinds() {
    static const std::vector<ThrowFilmInfo> kinds = {
        {ThrowFilmKind::FromRest, QStringLiteral("throw-from-rest")},
        {ThrowFilmKind::Blur60, QStringLiteral("throw-blur-60")},
        {ThrowFilmKind::Blur120, QStringLiteral("throw-blur-120")},
        {ThrowFilmKind::Distractor, QStringLiteral("throw-distractor")},
        {ThrowFilmKind::Pattern, QStringLiteral("throw-pattern")},
        {ThrowFilmKind::Turned, QStringLiteral("throw-turned")},
    };
    return kinds;
}

struct ThrowScene::Impl {
    Throw scene;
    double s = 1; // film pixels per pixel of a 640 pixel wide film
    QImage background;
    QTransform camera; // painter coordinates of the upright scene to those of the film
    ThrowFilmTruth truth;

    // The ball's centre in the upright scene's pixels, `t` pictures after t = 0.
    QPointF ballAt(double t) const {
        t = std::max(t, 0.0);
        return (scene.start + QPointF(scene.vx * t, scene.vy * t + scene.gravity * t * t / 2)) * s;
    }
    QPointF filmPlace(const QPointF& scenePlace) const {
        const QPointF half(0.5, 0.5);
        return camera.map(scenePlace + half) - half;
    }
};

ThrowScene::ThrowScene(ThrowFilmKind kind, int width) : d_(std::make_unique<Impl>()) {
    d_->scene = throwOf(kind);
    d_->s = width / 640.0;
    const QSize size(width, width * 9 / 16);
    d_->background = classroomWall(size, d_->s);
    QPainter p(&d_->background);
    p.setRenderHint(QPainter::Antialiasing);
    if (d_->scene.disks)
        drawDisks(p, d_->s);
    if (d_->scene.box)
        drawBox(p, d_->s);
    p.end();
    if (d_->scene.turned)
        d_->camera.translate(width / 2.0, size.height() / 2.0)
            .rotate(-kTurnDegrees)
            .translate(-width / 2.0, -size.height() / 2.0);

    ThrowFilmTruth& t = d_->truth;
    t.pictureSize = size;
    t.fps = kFps;
    t.launchFrame = kRestFrames - 1;
    t.gravity = d_->scene.gravity * d_->s;
    t.turnDegrees = d_->scene.turned ? kTurnDegrees : 0;
    t.ballRadius = kBallRadius * d_->s;
    for (int i = 0; i < kRestFrames + d_->scene.flightFrames; ++i)
        t.places.push_back(d_->filmPlace(d_->ballAt(i - t.launchFrame)));
}

ThrowScene::~ThrowScene() = default;

const ThrowFilmTruth& ThrowScene::truth() const {
    return d_->truth;
}

QImage ThrowScene::picture(int index) const {
    const Impl& d = *d_;
    QImage upright = d.background.copy();
    QPainter p(&upright);
    p.setRenderHint(QPainter::Antialiasing);
    if (d.scene.hand)
        drawHand(p, d.s, index);
    p.end();

    // The ball summed over its exposure in 16-bit channels, one sample per pixel of travel:
    // the smear's middle is the ball's place at the picture's time.
    const double t = index - d.truth.launchFrame;
    const double open = d.scene.exposureSeconds * kFps;
    const double travel = QLineF(d.ballAt(t - open / 2), d.ballAt(t + open / 2)).length();
    const int samples = std::max(1, int(std::ceil(2 * travel)) + 1);
    QImage ball(upright.size(), QImage::Format_RGBA64_Premultiplied);
    ball.fill(Qt::transparent);
    QPainter bp(&ball);
    bp.setRenderHint(QPainter::Antialiasing);
    bp.setCompositionMode(QPainter::CompositionMode_Plus);
    bp.setOpacity(1.0 / samples);
    bp.setPen(Qt::NoPen);
    const double r = kBallRadius * d.s;
    for (int k = 0; k < samples; ++k) {
        const double at = samples > 1 ? t + open * (double(k) / (samples - 1) - 0.5) : t;
        const QPointF c = d.ballAt(at) + QPointF(0.5, 0.5);
        QRadialGradient shade(c - QPointF(0.35 * r, 0.35 * r), 1.4 * r);
        shade.setColorAt(0, QColor(255, 170, 140));
        shade.setColorAt(0.4, QColor(222, 52, 30));
        shade.setColorAt(1, QColor(110, 16, 10));
        bp.setBrush(shade);
        bp.drawEllipse(c, r, r);
    }
    bp.end();
    p.begin(&upright);
    p.drawImage(0, 0, ball);
    p.end();

    QImage picture = upright;
    if (d.scene.turned) {
        picture.fill(QColor(120, 110, 96));
        QPainter tp(&picture);
        tp.setRenderHint(QPainter::SmoothPixmapTransform);
        tp.setTransform(d.camera);
        tp.drawImage(0, 0, upright);
    }
    addSensorNoise(picture, quint32(1000 + index), kNoiseSigma);
    return picture;
}

ThrowFilmTruth makeThrowFilm(ThrowFilmKind kind, int width, const QString& path) {
    const ThrowScene scene(kind, width);
    const ThrowFilmTruth& truth = scene.truth();
    FilmOptions o;
    o.format = QStringLiteral("mp4");
    o.codec = QStringLiteral("libx264");
    o.width = truth.pictureSize.width();
    o.height = truth.pictureSize.height();
    o.fpsNum = kFps;
    o.gopSize = 2 * kFps;
    o.bFrames = 2;
    o.crf = kCrf;
    FilmWriter writer(path, o);
    for (int i = 0; i < int(truth.places.size()); ++i)
        writer.write(scene.picture(i));
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
