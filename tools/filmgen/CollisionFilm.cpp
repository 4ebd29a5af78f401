/*
 * Films two balls that meet head-on and returns the centres, times and velocities behind the
 * pictures. The velocities before contact come first, because the velocities after it and the
 * contact time are computed from them, and the position of a ball at any moment needs all three.
 * Each picture is then drawn from the same centres that go into the truth, with lengths scaled to
 * the chosen film width.
 */
#include "CollisionFilm.h"

#include "FilmWriter.h"
#include "SensorNoise.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace tavo::filmgen {

namespace {

constexpr int kWidth = 640; // the width the lengths below are given for
constexpr double kMmPerPixel = 2;
constexpr int kFps = 25;
constexpr int kPictures = 35;
constexpr double kRadiiMm[2] = {20, 28};
const QColor kColours[2] = {QColor(210, 40, 30), QColor(30, 70, 200)};

// The scene's lengths on a film `scale` times as wide as kWidth.
struct Scene {
    double scale = 1;
    double mmPerPixel() const { return kMmPerPixel / scale; }
    QPointF toFilm(QPointF origin, double xMm, double yMm) const {
        return origin + QPointF(xMm / mmPerPixel(), -yMm / mmPerPixel());
    }
};

// The ball's centre x in mm at `t`.
double positionAt(const CollisionTruth& truth, int ball, double start, double t) {
    // Two straight stretches that join at contactTime, so the position does not jump there.
    // Velocities are in m/s; the factor 1000 turns them into mm/s.
    if (t <= truth.contactTime)
        return start + truth.velocitiesBefore[ball] * 1000 * t;
    const double atContact = start + truth.velocitiesBefore[ball] * 1000 * truth.contactTime;
    return atContact + truth.velocitiesAfter[ball] * 1000 * (t - truth.contactTime);
}

QImage picture(const Scene& scene, QSize size, const CollisionTruth& truth,
               const QPointF (&balls)[2], const QPointF (&smears)[2]) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(222, 218, 208));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = scene.scale;
    p.setPen(QPen(QColor(90, 80, 70), 3 * s));
    p.drawLine(scene.toFilm(truth.origin, -100, -30), scene.toFilm(truth.origin, 1200, -30));
    p.setPen(QPen(Qt::black, 3 * s));
    p.drawLine(truth.scaleStart, truth.scaleEnd);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(truth.origin, 4 * s, 4 * s);
    // The exposure smears each ball along its motion: a few faint copies around its centre.
    for (int b = 0; b < 2; ++b) {
        const double r = kRadiiMm[b] / scene.mmPerPixel();
        // Drawn at -1, -0.5, 0, 0.5 and 1 times the smear, with only the middle copy opaque. An
        // integer k / 2 would put the copies for -1 and 1 on the centre.
        for (int k = -2; k <= 2; ++k) {
            QColor c = kColours[b];
            c.setAlpha(k == 0 ? 255 : 90);
            p.setBrush(c);
            p.drawEllipse(balls[b] + smears[b] * (k / 2.0), r, r);
        }
    }
    return image;
}

} // namespace

CollisionTruth makeCollisionFilm(const QString& path, const CollisionFilmOptions& made) {
    CollisionTruth truth;
    // The cast keeps the fraction: a width of 960 gives 1.5, where integer division would give 1.
    const Scene scene{double(made.width) / kWidth};
    const QSize size(made.width, made.width * 9 / 16);
    // The middle of a film pixel, at the same place of the scene at any width.
    truth.origin = QPointF(std::floor(60 * scene.scale) + 0.5, std::floor(260 * scene.scale) + 0.5);
    truth.scaleStart = scene.toFilm(truth.origin, 50, -60);
    truth.scaleEnd = scene.toFilm(truth.origin, 50 + truth.scaleMm, -60);
    const double m0 = truth.massesGrams[0], m1 = truth.massesGrams[1];
    truth.velocitiesBefore[0] = 0.6;
    truth.velocitiesBefore[1] = -0.2;
    const double u0 = truth.velocitiesBefore[0], u1 = truth.velocitiesBefore[1];
    // Elastic collision along one line: momentum and kinetic energy are both kept. Equal masses
    // would simply swap the velocities.
    truth.velocitiesAfter[0] = ((m0 - m1) * u0 + 2 * m1 * u1) / (m0 + m1);
    truth.velocitiesAfter[1] = ((m1 - m0) * u1 + 2 * m0 * u0) / (m0 + m1);
    // The gap is 600 - 48 = 552 mm and closes at 800 mm/s, so contact comes at 0.69 s, between the
    // pictures at 0.68 and 0.72 s.
    const double starts[2] = {100, 700};
    // The balls touch when their centres are the sum of the radii apart.
    truth.contactTime = (starts[1] - starts[0] - kRadiiMm[0] - kRadiiMm[1]) / ((u0 - u1) * 1000);
    const double heights[2] = {kRadiiMm[0], kRadiiMm[1]};

    FilmOptions options;
    options.format = QStringLiteral("mp4");
    options.codec = QStringLiteral("libx264");
    options.width = size.width();
    options.height = size.height();
    options.crf = made.crf;
    options.fpsNum = kFps;
    options.gopSize = kFps;
    FilmWriter writer(path, options);
    const double exposure = 1.0 / 120;
    for (int i = 0; i < kPictures; ++i) {
        const double t = double(i) / kFps;
        truth.times.push_back(t);
        QPointF balls[2], smears[2];
        for (int b = 0; b < 2; ++b) {
            const double x = positionAt(truth, b, starts[b], t);
            // The floor line is drawn at y = -30 mm, so a centre one radius above that makes each
            // ball rest on it.
            balls[b] = scene.toFilm(truth.origin, x, heights[b] - 30);
            const double ahead = positionAt(truth, b, starts[b], t + exposure / 2);
            // Half an exposure ahead, doubled, is the travel of a full exposure. For ball 0 before
            // contact 2.5 mm becomes 5 mm, which is 2.5 pixels at width 640.
            smears[b] = QPointF((ahead - x) * 2 / scene.mmPerPixel(), 0);
            truth.balls[b].push_back(balls[b]);
        }
        QImage shot = picture(scene, size, truth, balls, smears);
        // Applied to the finished drawing, so the centres in the truth stay exact whatever the
        // noise.
        if (made.noise > 0)
            addSensorNoise(shot, quint32(2000 + i), made.noise);
        writer.write(shot);
    }
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
