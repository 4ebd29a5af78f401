#include "TrackingFilms.h"

#include "FilmWriter.h"

#include <QPainter>
#include <cmath>

namespace tavo::filmgen {

namespace {

// The post stands on the ground line and reaches well above the top of the flight. Its left
// edge lies between the ball's right edge on the last free picture and its left edge on the
// next one, the ball flying about 20 pixels to the right per picture, so no picture shows a
// ball that is only partly hidden.
constexpr int kPostLeft = 266;
constexpr int kPostWidth = 60;
constexpr int kPostTop = 90;
constexpr int kPostFirstHidden = 31;
constexpr int kPostLastHidden = 33;

// The cut-off film keeps the scene's left 544 columns: the ball's centre stands 11 columns
// inside the picture on frame 44, and on frame 45 the whole ball lies beyond the edge.
constexpr int kLeavingWidth = 544;
constexpr int kLeavingFirstLost = 45;

void drawPost(QImage& picture, const QRect& post) {
    // A weathered wooden post: brown with darker vertical grain and a lit left edge.
    QPainter p(&picture);
    for (int x = post.left(); x <= post.right(); ++x) {
        const double grain = 0.5 + 0.5 * std::sin(x * 0.9) * std::sin(x * 0.23 + 1.0);
        const int shade = int(118 + 40 * grain);
        p.setPen(QColor(shade, int(shade * 0.68), int(shade * 0.42)));
        p.drawLine(x, post.top(), x, post.bottom());
    }
    p.setPen(QColor(200, 160, 110));
    p.drawLine(post.left(), post.top(), post.left(), post.bottom());
    p.setPen(QColor(60, 40, 24));
    p.drawLine(post.left(), post.top(), post.right(), post.top());
}

} // namespace

TrackingFilmTruth trackingFilmTruth(TrackingFilmKind kind) {
    static const DemoTruth demo = DemoScene().truth();
    TrackingFilmTruth t;
    t.demo = demo;
    t.pictureSize = demo.pictureSize;
    switch (kind) {
    case TrackingFilmKind::Obstacle:
        t.obstacle = QRect(kPostLeft, kPostTop, kPostWidth, demo.groundLineY - kPostTop);
        t.firstLostFrame = kPostFirstHidden;
        t.lastLostFrame = kPostLastHidden;
        break;
    case TrackingFilmKind::Leaving:
        t.pictureSize.setWidth(kLeavingWidth);
        t.firstLostFrame = kLeavingFirstLost;
        t.lastLostFrame = demo.frameCount - 1; // it lands and rests outside
        break;
    }
    return t;
}

QImage trackingFilmPicture(TrackingFilmKind kind, const DemoScene& scene, int index) {
    const TrackingFilmTruth truth = trackingFilmTruth(kind);
    QImage picture = scene.picture(index);
    if (!truth.obstacle.isEmpty())
        drawPost(picture, truth.obstacle);
    if (picture.size() != truth.pictureSize)
        picture = picture.copy(QRect(QPoint(0, 0), truth.pictureSize));
    return picture;
}

TrackingFilmTruth makeTrackingFilm(TrackingFilmKind kind, const QString& path) {
    const DemoScene scene;
    const TrackingFilmTruth truth = trackingFilmTruth(kind);
    FilmWriter writer(path, demoFilmOptions(truth.pictureSize));
    for (int i = 0; i < truth.demo.frameCount; ++i)
        writer.write(trackingFilmPicture(kind, scene, i));
    writer.finish();
    return truth;
}

} // namespace tavo::filmgen
