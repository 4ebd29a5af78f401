// The films made for automatic tracking show the ball where their truth says: whole on every
// picture before the one named first lost, not at all from there on (behind the post, or out
// of the picture); and the throws' truth is the painted ball's centre, in the convention the
// tracker uses (the integer n the centre of pixel n).
#include "filmgen/ThrowFilms.h"
#include "filmgen/TrackingFilms.h"

#include <QtTest>
#include <cmath>

using namespace tavo::filmgen;

namespace {

// The ball's red (the track below the ground line is reddish too and is left out).
bool isBall(QRgb c) {
    return qRed(c) - std::max(qGreen(c), qBlue(c)) > 50;
}

// How many pixels of the ball's disc around the truth show the ball, and how many lie inside
// the picture.
struct BallPixels {
    int seen = 0;
    int inPicture = 0;
    int disc = 0;
};

BallPixels ballPixels(const QImage& picture, const DemoFrameTruth& f, const DemoTruth& demo) {
    BallPixels n;
    const double r = demo.ballRadiusPx - 1; // inside the anti-aliased rim
    for (int y = int(f.yPx - r); y <= int(f.yPx + r) + 1; ++y)
        for (int x = int(f.xPx - r); x <= int(f.xPx + r) + 1; ++x) {
            if (std::hypot(x - f.xPx, y - f.yPx) > r || y >= demo.groundLineY)
                continue;
            ++n.disc;
            if (!picture.rect().contains(x, y))
                continue;
            ++n.inPicture;
            n.seen += isBall(picture.pixel(x, y));
        }
    return n;
}

} // namespace

class TestTrackingFilms : public QObject {
    Q_OBJECT

private slots:
    void ballIsSeenWholeOrNotAtAll_data();
    void ballIsSeenWholeOrNotAtAll();
    void throwTruthIsTheBallsCentre_data();
    void throwTruthIsTheBallsCentre();
};

void TestTrackingFilms::ballIsSeenWholeOrNotAtAll_data() {
    QTest::addColumn<TrackingFilmKind>("kind");
    QTest::newRow("obstacle") << TrackingFilmKind::Obstacle;
    QTest::newRow("leaving") << TrackingFilmKind::Leaving;
}

void TestTrackingFilms::ballIsSeenWholeOrNotAtAll() {
    QFETCH(TrackingFilmKind, kind);
    const DemoScene scene;
    const TrackingFilmTruth truth = trackingFilmTruth(kind);
    QVERIFY(truth.demo.launchFrame < truth.firstLostFrame);
    QVERIFY(truth.firstLostFrame <= truth.lastLostFrame);
    const int last = std::min(truth.lastLostFrame + 1, truth.demo.frameCount - 1);
    for (int i = truth.demo.launchFrame; i <= last; ++i) {
        const QImage picture = trackingFilmPicture(kind, scene, i);
        QCOMPARE(picture.size(), truth.pictureSize);
        const BallPixels n = ballPixels(picture, truth.demo.frames[size_t(i)], truth.demo);
        const bool lost = i >= truth.firstLostFrame && i <= truth.lastLostFrame;
        const QString where = QStringLiteral("picture %1: %2 of %3 seen, %4 in the picture")
                                  .arg(i)
                                  .arg(n.seen)
                                  .arg(n.disc)
                                  .arg(n.inPicture);
        QVERIFY2(lost ? n.seen == 0 : n.seen == n.disc, qPrintable(where));
    }
}

void TestTrackingFilms::throwTruthIsTheBallsCentre_data() {
    QTest::addColumn<ThrowFilmKind>("kind");
    QTest::addColumn<int>("width");
    QTest::newRow("throw-blur-120, 640 wide") << ThrowFilmKind::Blur120 << 640;
    QTest::newRow("throw-blur-120, 1920 wide") << ThrowFilmKind::Blur120 << 1920;
    QTest::newRow("throw-slow-motion, 640 wide") << ThrowFilmKind::SlowMotion << 640;
}

// On the first picture the ball rests, unsmeared, on the plain wall: the centre of its red
// pixels (its disc, whatever its shading) is its true place.
void TestTrackingFilms::throwTruthIsTheBallsCentre() {
    QFETCH(ThrowFilmKind, kind);
    QFETCH(int, width);
    const ThrowScene scene(kind, width);
    const QPointF truth = scene.truth().places.front();
    const QImage picture = scene.picture(0);
    const double reach = scene.truth().ballRadius + 3;
    double n = 0, sumX = 0, sumY = 0;
    for (int y = int(truth.y() - reach); y <= int(truth.y() + reach); ++y)
        for (int x = int(truth.x() - reach); x <= int(truth.x() + reach); ++x)
            if (isBall(picture.pixel(x, y))) {
                ++n;
                sumX += x;
                sumY += y;
            }
    QVERIFY(n > 0);
    const QPointF centre(sumX / n, sumY / n);
    // The rim's pixels, half ball and half wall, count whole or not at all, by the film's noise:
    // the centre of the red pixels is the disc's to about a tenth of a pixel. Half a pixel off
    // in x and y would be the other pixel convention.
    QVERIFY2(std::hypot(centre.x() - truth.x(), centre.y() - truth.y()) <= 0.3,
             qPrintable(QStringLiteral("red pixels' centre (%1, %2), truth (%3, %4)")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(truth.x())
                            .arg(truth.y())));
}

QTEST_GUILESS_MAIN(TestTrackingFilms)
#include "test_tracking_films.moc"
