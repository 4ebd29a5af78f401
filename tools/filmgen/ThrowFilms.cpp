#include "ThrowFilms.h"

#include "ClassroomWall.h"
#include "FilmWriter.h"
#include "SensorNoise.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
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
    bool sway = false, print = false, lookAlikes = false;
    int capturedFps = kFps, storedFps = kFps;
};

// Slow motion: 240 pictures a second stored at 30. A throw across about 2 m of a 640 pixel film
// (200 pixels per metre): g is 9.81 * 200 / 240² pixels per picture². The exposure is 1/480 s.
// The ball crosses the printed box for about 70 pictures around its top.
Throw slowMotion() {
    Throw t{QPointF(60, 300), 2, -3.4, 9.81 * 200 / (240.0 * 240.0), 200, 1.0 / 480};
    t.sway = t.box = true;
    t.capturedFps = 240;
    t.storedFps = 30;
    return t;
}

// From rest among look-alikes: 28 pixels per picture at the start, 14 at the top.
Throw lookAlikes() {
    Throw t{QPointF(80, 300), 14, -24, 2, 22, 1.0 / 250};
    t.print = t.lookAlikes = true;
    return t;
}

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
    case ThrowFilmKind::SlowMotion:
        return slowMotion();
    case ThrowFilmKind::LookAlikes:
        return lookAlikes();
    }
    return fast;
}

// A busy, colourful print over the whole wall: overlapping patches and rings of strong colours,
// reds among them.
void drawPrint(QPainter& p, QSize size, double s) {
    QRandomGenerator random(21);
    const QColor colours[] = {QColor(250, 210, 20), QColor(20, 60, 190),   QColor(30, 160, 70),
                              QColor(170, 30, 40),  QColor(240, 240, 240), QColor(200, 40, 160),
                              QColor(250, 130, 20), QColor(30, 30, 30),    QColor(90, 200, 220)};
    for (int i = 0; i < 140; ++i) {
        const QColor c = colours[random.bounded(9)];
        const QRectF r(random.bounded(size.width()), random.bounded(size.height()),
                       (8 + random.bounded(40)) * s, (8 + random.bounded(40)) * s);
        switch (random.bounded(3)) {
        case 0:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRect(r);
            break;
        case 1:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(r);
            break;
        default:
            p.setPen(QPen(c, 3 * s));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
        }
    }
}

// A shaded ball of `radius` at `centre` (QPainter's coordinates), lit from the upper left.
void drawBall(QPainter& p, const QPointF& centre, double radius, const QColor (&shades)[3]) {
    QRadialGradient shade(centre - QPointF(0.35 * radius, 0.35 * radius), 1.4 * radius);
    shade.setColorAt(0, shades[0]);
    shade.setColorAt(0.4, shades[1]);
    shade.setColorAt(1, shades[2]);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
}

const QColor kRedBall[3] = {QColor(255, 170, 140), QColor(222, 52, 30), QColor(110, 16, 10)};
const QColor kYellowBall[3] = {QColor(255, 250, 190), QColor(235, 205, 40), QColor(120, 100, 10)};

// The two look-alikes' centres on picture `frame` (lengths of a 640 pixel film): a red twin that
// rolls slowly up and to the left past the thrown ball's start, and a yellow ball of the same
// size swinging across the flight path on a string.
QPointF redTwinAt(int frame) {
    return QPointF(150 - 3.0 * frame, 325 - 1.0 * frame);
}
QPointF yellowTwinAt(int frame) {
    return QPointF(250 + 90 * std::sin(0.25 * (frame - 16)), 175 + 15 * std::cos(0.5 * frame));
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

const std::vector<ThrowFilmInfo>& hardThrowFilmKinds() {
    static const std::vector<ThrowFilmInfo> kinds = {
        {ThrowFilmKind::SlowMotion, QStringLiteral("throw-slow-motion")},
        {ThrowFilmKind::LookAlikes, QStringLiteral("throw-look-alikes")},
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
    // The hand-held camera's sway: how far the wall appears moved on picture `frame`, never more
    // than a tenth of a pixel per picture.
    QPointF swayAt(int frame) const {
        if (!scene.sway)
            return {};
        constexpr double kTwoPi = 6.283185307179586;
        return QPointF(6 * std::sin(kTwoPi * frame / 400), 3 * std::sin(kTwoPi * frame / 300)) * s;
    }
    // The wall with its prints; swaying walls are drawn with a margin around the picture.
    int margin() const { return scene.sway ? int(std::ceil(8 * s)) : 0; }
};

ThrowScene::ThrowScene(ThrowFilmKind kind, int width) : d_(std::make_unique<Impl>()) {
    d_->scene = throwOf(kind);
    d_->s = width / 640.0;
    const QSize size(width, width * 9 / 16);
    const int margin = d_->margin();
    d_->background = classroomWall(size + QSize(2 * margin, 2 * margin), d_->s);
    QPainter p(&d_->background);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(margin, margin);
    if (d_->scene.print)
        drawPrint(p, size, d_->s);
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
    t.fps = d_->scene.storedFps;
    t.capturedFps = d_->scene.capturedFps;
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
    QImage upright;
    if (d.scene.sway) {
        upright = QImage(d.truth.pictureSize, QImage::Format_RGB32);
        QPainter sp(&upright);
        sp.setRenderHint(QPainter::SmoothPixmapTransform);
        sp.translate(d.swayAt(index) - QPointF(d.margin(), d.margin()));
        sp.drawImage(0, 0, d.background);
    } else {
        upright = d.background.copy();
    }
    QPainter p(&upright);
    p.setRenderHint(QPainter::Antialiasing);
    if (d.scene.hand)
        drawHand(p, d.s, index);
    if (d.scene.lookAlikes) {
        const QPointF half(0.5, 0.5);
        drawBall(p, redTwinAt(index) * d.s + half, kBallRadius * d.s, kRedBall);
        drawBall(p, yellowTwinAt(index) * d.s + half, kBallRadius * d.s, kYellowBall);
    }
    p.end();

    // The ball summed over its exposure in 16-bit channels, one sample per pixel of travel:
    // the smear's middle is the ball's place at the picture's time.
    const double t = index - d.truth.launchFrame;
    const double open = d.scene.exposureSeconds * d.scene.capturedFps;
    const double travel = QLineF(d.ballAt(t - open / 2), d.ballAt(t + open / 2)).length();
    const int samples = std::max(1, int(std::ceil(2 * travel)) + 1);
    QImage ball(upright.size(), QImage::Format_RGBA64_Premultiplied);
    ball.fill(Qt::transparent);
    QPainter bp(&ball);
    bp.setRenderHint(QPainter::Antialiasing);
    bp.setCompositionMode(QPainter::CompositionMode_Plus);
    bp.setOpacity(1.0 / samples);
    const double r = kBallRadius * d.s;
    for (int k = 0; k < samples; ++k) {
        const double at = samples > 1 ? t + open * (double(k) / (samples - 1) - 0.5) : t;
        drawBall(bp, d.ballAt(at) + QPointF(0.5, 0.5), r, kRedBall);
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
    o.fpsNum = truth.fps;
    o.gopSize = 2 * truth.fps;
    o.bFrames = 2;
    o.crf = kCrf;
    FilmWriter writer(path, o);
    for (int i = 0; i < int(truth.places.size()); ++i)
        writer.write(scene.picture(i));
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
