/*
 * Draws a thrown ball picture by picture and returns the places and times that were drawn. World
 * millimetres become film pixels before painting; ball, mark and scale bar are painted from the
 * points stored in the truth, so film and truth agree. One duration table feeds both the computed
 * times and the writer's options.
 */
#include "ClockThrow.h"

#include "FilmWriter.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace tavo::filmgen {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kMmPerPixel = 3;
// Picture durations in milliseconds: 30 a second with jitter, three pictures skipped.
const std::vector<int> kDurations = {33, 34, 33, 32, 67, 34, 33, 35, 33, 32, 66,
                                     34, 33, 33, 34, 67, 33, 32, 35, 33, 34, 33};

// The world (millimetres, y up, origin at the floor mark) as the turned camera sees it.
struct Camera {
    QPointF origin{80, 300};
    double radians = 0;
    // Film y points down, hence the minus on yMm. A positive turn lifts points right of the
    // origin: at 30 degrees (300, 0) mm lands at about (166.6, 250).
    QPointF toFilm(double xMm, double yMm) const {
        const double u = xMm / kMmPerPixel, v = -yMm / kMmPerPixel;
        const double c = std::cos(radians), s = std::sin(radians);
        return origin + QPointF(u * c + v * s, -u * s + v * c);
    }
};

QImage picture(const Camera& camera, const ClockThrowTruth& truth, QPointF ball) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(214, 210, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 60, 50), 2));
    p.drawLine(camera.toFilm(-400, 0), camera.toFilm(2400, 0));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(truth.scaleStart, truth.scaleEnd);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 160));
    p.drawEllipse(truth.origin, 4, 4);
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(ball, 8, 8);
    return image;
}

} // namespace

ClockThrowTruth makeClockThrowFilm(const QString& path, double degrees) {
    Camera camera;
    camera.radians = degrees * M_PI / 180;
    ClockThrowTruth truth;
    truth.degrees = degrees;
    truth.origin = camera.toFilm(0, 0);
    truth.floorPoint = camera.toFilm(400 * kMmPerPixel, 0);
    truth.scaleStart = camera.toFilm(150, -30);
    truth.scaleEnd = camera.toFilm(150 + truth.scaleMm, -30);
    double ms = 0;
    // Each picture starts when the durations before it have run out: 0, 33, 67, 100, 132, 199 ms.
    // The last of the 19 starts at 698 ms, with the ball still about 83 mm above the floor.
    for (size_t i = 0; ms <= 700; ++i) {
        const double t = ms / 1000;
        const double x = 200 + 1200 * t;
        const double y = 100 + 3400 * t - 0.5 * truth.g * 1000 * t * t;
        truth.times.push_back(t);
        truth.ball.push_back(camera.toFilm(x, y));
        const int duration = kDurations[i % kDurations.size()];
        // The table's long durations are 66 and 67 ms, the others at most 35, so 50 separates
        // them.
        truth.skipped += duration > 50 ? 1 : 0;
        ms += duration;
    }

    FilmOptions options;
    options.format = QStringLiteral("mp4");
    options.codec = QStringLiteral("libx264");
    options.width = kWidth;
    options.height = kHeight;
    options.fpsNum = 30;
    options.gopSize = 30;
    options.frameDurationsMs = kDurations;
    FilmWriter writer(path, options);
    for (const QPointF& ball : truth.ball)
        writer.write(picture(camera, truth, ball));
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
