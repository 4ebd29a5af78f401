/*
 * Renders a synthetic film of a thrown ball from a closed formula and records where the ball is on
 * each frame. `ballAt` gives the centre in metres for a time and `toPixels` maps it to the
 * picture; the stored truth and the drawn ball both go through this pair, so they agree. The
 * constructor draws the still background once and fills the truth, and `picture` then paints
 * shadow and ball onto a copy of that background. `makeDemoFilm` feeds the pictures to a
 * `FilmWriter` in frame order and writes the truth as JSON once the film is finished.
 */
#include "DemoScene.h"

#include "FilmWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tavo::filmgen {

namespace {

// The scene. Lengths in pixels unless named otherwise.
constexpr int kWidth = 720;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr int kFrameCount = 100;     // 4 s
constexpr int kLaunchFrame = 20;     // 0.8 s at rest before the throw
constexpr int kFlightFrames = 30;    // 1.2 s in the air
constexpr double kGravity = 9.81;    // m/s²
constexpr int kPixelsPerMetre = 170; // the rod's length in pixels
constexpr int kGroundLineY = 440;
constexpr int kThrowStartX = 60;
constexpr int kThrowRangePx = 590; // the ball lands at x 650
constexpr double kBallRadiusPx = 7.0;
constexpr int kRodY = 462; // the metre rod lies on the ground below the line
constexpr int kRodStartX = 300;
constexpr double kShutterSeconds = 0.004;
// An odd count puts the middle sample exactly on the frame's time: sample 4 of 0 to 8 has offset
// 0.
constexpr int kBlurSamples = 9;
constexpr uint32_t kSeed = 20240611u;

// A deterministic hash of a lattice point, in [0, 1).
double lattice(int x, int y, uint32_t seed) {
    uint32_t h = seed;
    h ^= uint32_t(x) * 0x9E3779B1u;
    h = (h ^ (h >> 15)) * 0x85EBCA77u;
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x27D4EB2Fu;
    h ^= h >> 16;
    // Dividing by 2^32 keeps even the largest hash below 1.
    return double(h) / 4294967296.0;
}

// Smooth value noise with the given cell size, in [0, 1).
double valueNoise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    // `floor` instead of a plain cast keeps tx and ty in [0, 1) for negative coordinates too.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // These smoothstep weights have zero slope at 0 and 1, so neighbouring cells join without
    // visible creases.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Several octaves of value noise, in [0, 1).
double fractalNoise(double x, double y, double cell, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 4; ++octave) {
        // With one shared seed, each octave would be a half-size copy of the one before it.
        sum += amplitude * valueNoise(x, y, cell, seed + uint32_t(octave) * 101u);
        weight += amplitude;
        amplitude *= 0.5;
        cell *= 0.5;
    }
    // The amplitudes 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by that sum brings the
    // result back to [0, 1).
    return sum / weight;
}

// The ball's centre `seconds` after the throw started, in metres from the throw's start on the
// ground line (y upwards). It rests before the throw and after landing.
struct Metres {
    double x, y;
};
// The launch speeds follow from the wanted range and flight time: 590 px / 170 = 3.47 m in 1.2 s
// gives vx = 2.89 m/s, and vy = 9.81 * 0.6 = 5.89 m/s. The apex at 0.6 s lies 1.77 m, about 300
// px, above the resting height.
Metres ballAt(double seconds) {
    const double flight = kFlightFrames / double(kFps);
    // Clamping the time is what makes the ball rest: negative times give the start, times beyond
    // 1.2 s the landing point.
    const double s = std::clamp(seconds, 0.0, flight);
    const double vx = double(kThrowRangePx) / kPixelsPerMetre / flight;
    const double vy = kGravity * flight / 2; // back on the ground after `flight`
    // The centre sits one radius above the ground, so a resting ball touches the line: its centre
    // is at y = 440 - 7 = 433.
    const double radius = kBallRadiusPx / kPixelsPerMetre;
    return {vx * s, radius + vy * s - kGravity * s * s / 2};
}

QPointF toPixels(Metres m) {
    return {kThrowStartX + m.x * kPixelsPerMetre, kGroundLineY - m.y * kPixelsPerMetre};
}

int clampByte(double v) {
    // `qRgb` keeps only the low eight bits of a channel, so an unclamped 260 would come out as 4.
    return std::clamp(int(std::lround(v)), 0, 255);
}

QRgb mix(QRgb a, QRgb b, double t) {
    return qRgb(clampByte(qRed(a) + (qRed(b) - qRed(a)) * t),
                clampByte(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                clampByte(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

QRgb scaled(QRgb c, double f) {
    return qRgb(clampByte(qRed(c) * f), clampByte(qGreen(c) * f), clampByte(qBlue(c) * f));
}

// Sky with a few soft clouds, a hedge behind the field, the white ground line and a red track.
QImage drawBackground() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // The edge depends on x alone and stays between 282 and 328, well above the ground
            // line at 440.
            const double hedgeTop = 300 + 12 * std::sin(x / 37.0) + 6 * std::sin(x / 11.0 + 1.3) +
                                    10 * fractalNoise(x, 0, 24, kSeed + 7);
            QRgb c;
            if (y < hedgeTop) {
                // The gradient ends at row 320, but sky can show a few rows further down where the
                // hedge dips, hence the cap on t.
                const double t = double(y) / 320.0;
                c = mix(qRgb(78, 132, 204), qRgb(198, 220, 240), std::min(t, 1.0));
                // Stretching y by 2.2 makes the noise change faster downwards, which flattens the
                // clouds. Values up to 0.55 leave the sky clear; 0.65 blends in 30 % white, and
                // the cap of 0.8 lets some blue through.
                const double cloud = fractalNoise(x, y * 2.2, 90, kSeed + 1);
                if (cloud > 0.55)
                    c = mix(c, qRgb(250, 250, 252), std::min((cloud - 0.55) * 3.0, 0.8));
                c = scaled(c, 0.985 + 0.03 * lattice(x, y, kSeed + 2));
            } else if (y < kGroundLineY) {
                const double leaves = fractalNoise(x, y, 10, kSeed + 3);
                const double depth = std::min((y - hedgeTop) / 60.0, 1.0);
                // The brightness factor lies between 0.4 and 1.3, with the hedge darkening over
                // the first 60 px below its top.
                c = scaled(qRgb(58, 112, 50), 0.55 + 0.75 * leaves - 0.15 * depth);
            } else if (y == kGroundLineY) {
                c = qRgb(246, 246, 240);
            } else {
                const double grain = lattice(x, y, kSeed + 4) - 0.5;
                const double patch = fractalNoise(x, y, 16, kSeed + 5) - 0.5;
                c = scaled(qRgb(168, 78, 58), 1.0 + 0.10 * grain + 0.12 * patch);
            }
            line[x] = c;
        }
    }

    // The metre rod: yellow and black tenths, a white end mark across each end.
    QPainter p(&image);
    const int rodEndX = kRodStartX + kPixelsPerMetre;
    for (int tenth = 0; tenth < 10; ++tenth) {
        // Both edges use the same formula, so each tenth starts where the last one ended: 300,
        // 317, 334 and so on.
        const int x0 = kRodStartX + tenth * kPixelsPerMetre / 10;
        const int x1 = kRodStartX + (tenth + 1) * kPixelsPerMetre / 10;
        p.fillRect(x0, kRodY - 2, x1 - x0, 5,
                   tenth % 2 ? QColor(30, 30, 30) : QColor(242, 204, 48));
    }
    // The marks are single columns at x 300 and 470, exactly kPixelsPerMetre apart. The truth
    // names these same columns as the scale bar's ends, so drawing and truth must change together.
    for (int x : {kRodStartX, rodEndX})
        p.fillRect(x, kRodY - 8, 1, 17, QColor(250, 250, 250));
    p.end();
    // "1 m" beside the rod, from a small pixel font: the generator needs no font files.
    static const char* const label[] = {
        ".#.........", "##.........", ".#...##.#..", ".#...#.#.#.",
        ".#...#.#.#.", ".#...#.#.#.", "###..#.#.#.",
    };
    for (int row = 0; row < 7; ++row)
        for (int col = 0; label[row][col]; ++col)
            if (label[row][col] == '#')
                image.setPixel(rodEndX + 8 + col, kRodY - 3 + row, qRgb(250, 250, 250));
    return image;
}

} // namespace

DemoScene::DemoScene() : background_(drawBackground()) {
    DemoTruth& t = truth_;
    t.pictureSize = QSize(kWidth, kHeight);
    t.fps = kFps;
    t.frameCount = kFrameCount;
    t.gravity = kGravity;
    t.mmPerPixel = 1000.0 / kPixelsPerMetre;
    t.ballRadiusPx = kBallRadiusPx;
    t.groundLineY = kGroundLineY;
    t.throwStartX = kThrowStartX;
    t.launchFrame = kLaunchFrame;
    t.landingFrame = kLaunchFrame + kFlightFrames;
    t.scaleBarStart = QPoint(kRodStartX, kRodY);
    t.scaleBarEnd = QPoint(kRodStartX + kPixelsPerMetre, kRodY);
    t.scaleBarLengthMm = 1000.0;
    for (int i = 0; i < kFrameCount; ++i) {
        // Frame 35 is 0.6 s after the launch, which gives x = 60 + 295 = 355 and y = 433 - 300,
        // about 133. Frames before the launch pass a negative time.
        const Metres m = ballAt(double(i - kLaunchFrame) / kFps);
        const QPointF px = toPixels(m);
        t.frames.push_back({i, px.x(), px.y(), 1000 * m.x, 1000 * m.y});
    }
}

QImage DemoScene::picture(int index) const {
    QImage image = background_.copy();
    // `at` throws std::out_of_range for an index outside the film, a negative one included,
    // because the cast turns it into a huge number.
    const QPointF centre(truth_.frames.at(size_t(index)).xPx, truth_.frames.at(size_t(index)).yPx);

    // A soft shadow on the track under the ball, fainter the higher the ball flies.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A height of 1 means 240 px above the ground line. The shadow's alpha falls from 87 at rest
    // to 0 there; near the apex, at about 307 px, the difference turns negative and needs the
    // `max`.
    const double height = (kGroundLineY - centre.y()) / (kHeight / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, clampByte(90 * std::max(0.0, 1 - height))));
    p.drawEllipse(QPointF(centre.x() + 0.5, kGroundLineY + 4.0), kBallRadiusPx * 1.3, 2.5);

    // The ball, averaged over the shutter time while it flies: a little motion blur whose
    // middle is the ball's place at the frame's time.
    const bool flying = index > truth_.launchFrame && index < truth_.landingFrame;
    const int samples = flying ? kBlurSamples : 1;
    const int margin = int(kBallRadiusPx) + 8;
    // The patch is 31 pixels square. Its 8 px around the ball hold the smear, at most about 2 px
    // to either side, and the antialiased edge.
    const QRect patch = QRect(int(std::floor(centre.x())) - margin,
                              int(std::floor(centre.y())) - margin, 2 * margin + 1, 2 * margin + 1);
    std::vector<double> sum(size_t(patch.width() * patch.height()) * 4, 0.0);
    for (int k = 0; k < samples; ++k) {
        // The offsets run evenly from -2 ms to +2 ms.
        const double offset = samples > 1 ? (double(k) / (samples - 1) - 0.5) * kShutterSeconds : 0;
        const double seconds = double(index - kLaunchFrame) / kFps + offset;
        const QPointF at = toPixels(ballAt(seconds)) - QPointF(patch.topLeft());
        QImage layer(patch.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // Pixel n's centre lies at n + 0.5 in painter coordinates.
        const QPointF c = at + QPointF(0.5, 0.5);
        // The focal point, 2.8 px up and left of the centre, places the highlight there.
        QRadialGradient shade(c, kBallRadiusPx * 1.25,
                              c - QPointF(kBallRadiusPx * 0.4, kBallRadiusPx * 0.4));
        shade.setColorAt(0.0, QColor(255, 190, 170));
        shade.setColorAt(0.35, QColor(228, 44, 32));
        shade.setColorAt(1.0, QColor(100, 8, 8));
        lp.setPen(Qt::NoPen);
        lp.setBrush(shade);
        lp.drawEllipse(c, kBallRadiusPx, kBallRadiusPx);
        lp.end();
        for (int y = 0; y < layer.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            for (int x = 0; x < layer.width(); ++x) {
                double* s = &sum[size_t(y * layer.width() + x) * 4];
                // The channels are summed premultiplied, so each sample's colour counts by its
                // coverage and transparent pixels do not darken the edge.
                s[0] += qAlpha(line[x]);
                s[1] += qRed(line[x]);
                s[2] += qGreen(line[x]);
                s[3] += qBlue(line[x]);
            }
        }
    }
    QImage ball(patch.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ball.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(ball.scanLine(y));
        for (int x = 0; x < ball.width(); ++x) {
            const double* s = &sum[size_t(y * ball.width() + x) * 4];
            // The averages are still premultiplied and go straight into the premultiplied image.
            // Dividing every channel by the same count keeps colour from exceeding alpha.
            line[x] = qRgba(clampByte(s[1] / samples), clampByte(s[2] / samples),
                            clampByte(s[3] / samples), clampByte(s[0] / samples));
        }
    }
    p.drawImage(patch.topLeft(), ball);
    p.end();
    return image;
}

QString demoTruthPath(const QString& filmPath) {
    const QFileInfo info(filmPath);
    // Only the last suffix is dropped, so "a.b.mpeg" gives "a.b.truth.json", and films differing
    // only in that suffix share one truth file.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".truth.json"));
}

void writeDemoTruth(const DemoTruth& truth, const QString& path) {
    QJsonObject root;
    root[QStringLiteral("width")] = truth.pictureSize.width();
    root[QStringLiteral("height")] = truth.pictureSize.height();
    root[QStringLiteral("fps")] = truth.fps;
    root[QStringLiteral("frameCount")] = truth.frameCount;
    root[QStringLiteral("gravity")] = truth.gravity;
    root[QStringLiteral("mmPerPixel")] = truth.mmPerPixel;
    root[QStringLiteral("ballRadiusPx")] = truth.ballRadiusPx;
    root[QStringLiteral("groundLineY")] = truth.groundLineY;
    root[QStringLiteral("throwStartX")] = truth.throwStartX;
    root[QStringLiteral("launchFrame")] = truth.launchFrame;
    root[QStringLiteral("landingFrame")] = truth.landingFrame;
    root[QStringLiteral("scaleBar")] = QJsonObject{
        {QStringLiteral("x1"), truth.scaleBarStart.x()},
        {QStringLiteral("y1"), truth.scaleBarStart.y()},
        {QStringLiteral("x2"), truth.scaleBarEnd.x()},
        {QStringLiteral("y2"), truth.scaleBarEnd.y()},
        {QStringLiteral("lengthMm"), truth.scaleBarLengthMm},
    };
    QJsonArray frames;
    for (const DemoFrameTruth& f : truth.frames)
        frames.append(QJsonObject{
            {QStringLiteral("frame"), f.frame},
            {QStringLiteral("xPx"), f.xPx},
            {QStringLiteral("yPx"), f.yPx},
            {QStringLiteral("xMm"), f.xMm},
            {QStringLiteral("yMm"), f.yMm},
        });
    root[QStringLiteral("frames")] = frames;

    QFile file(path);
    // `write` may only fill the buffer, so `flush` is part of the test: it brings up errors such
    // as a full disk while they can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(root).toJson()) < 0 || !file.flush())
        throw std::runtime_error(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(path).toStdString());
}

FilmOptions demoFilmOptions(const QSize& size) {
    FilmOptions options;
    // The container is named outright, so the file name's suffix does not choose it. Options not
    // set here keep the defaults of `FilmOptions`.
    options.format = QStringLiteral("mpeg");
    options.codec = QStringLiteral("mpeg1video");
    options.width = size.width();
    options.height = size.height();
    options.fpsNum = kFps;
    options.fpsDen = 1;
    options.bitRate = 4000000; // the ball stays sharp, the film small
    return options;
}

void makeDemoFilm(const QString& filmPath) {
    const DemoScene scene;
    FilmWriter writer(filmPath, demoFilmOptions(scene.truth().pictureSize));
    for (int i = 0; i < scene.truth().frameCount; ++i)
        writer.write(scene.picture(i));
    // The truth is written last, so a failure while encoding throws before any truth file is
    // touched.
    writer.finish();
    writeDemoTruth(scene.truth(), demoTruthPath(filmPath));
}

} // namespace tavo::filmgen
