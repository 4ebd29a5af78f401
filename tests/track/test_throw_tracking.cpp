// The tracker on films with known truth, from one click at t = 0: throws filmed the way a phone
// films a classroom (smear, noise, H.264 at a phone's quality, clutter, a turned camera), at 640
// and 1920 pixels wide; a throw in slow motion over a swaying wall; a throw from rest among
// look-alike balls over a busy print; and two colliding balls on a film 1280 pixels wide. A pupil
// answers each question: yes when the candidate lies within a pixel of the truth, else a click on
// the true place. The figures are taken over the points the tracker placed itself, in film pixels
// scaled to a 640 pixel wide film.
#include "film/FilmSource.h"
#include "filmgen/CollisionFilm.h"
#include "filmgen/ThrowFilms.h"
#include "support/TrackingErrors.h"
#include "track/FilmTracker.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo;
using namespace tavo::track;
using namespace tavo::filmgen;

namespace {

struct Figures : tavo::testing::TrackingErrors {
    int flight = 0;   // pictures after the click
    int recorded = 0; // of them, before the run stopped
    int asked = 0;
    std::vector<double> confidence; // of the tracked points
    StopReason stop = StopReason::None;
};

// What the pupil follows: the body's true place on every picture of the film, in the tracker's
// pixel convention (the integer n the centre of pixel n).
struct Body {
    std::vector<QPointF> places;
    int width = 640; // the film's
    // Film pixels per pixel of the panel the film is shown on (a click there lands on the middle
    // of the panel pixel holding the body's centre); 1 for the film's own pixels.
    double shown = 1;
};

// Where a click on the pixel holding `place` lands.
QPointF clickOn(const Body& body, const QPointF& place) {
    const QPointF pixel((std::floor((place.x() + 0.5) / body.shown) + 0.5) * body.shown - 0.5,
                        (std::floor((place.y() + 0.5) / body.shown) + 0.5) * body.shown - 0.5);
    return body.shown == 1 ? QPointF(std::round(place.x()), std::round(place.y())) : pixel;
}

// The unit direction of the motion through picture `i` (nothing where the body stands still).
QPointF motionAt(const std::vector<QPointF>& places, size_t i) {
    const QPointF d = places[std::min(i + 1, places.size() - 1)] - places[i - 1];
    const double length = std::hypot(d.x(), d.y());
    return length > 1e-9 ? d / length : QPointF();
}

// The click is on picture `clicked`, on the pixel that holds the body's centre; the pictures
// before it are handed to the tracker too. A pupil's correction is such a click too.
Figures trackAsAPupil(const QString& path, const Body& body, int clicked) {
    const std::unique_ptr<FilmSource> film = FilmSource::open(path);
    const double scale = body.width / 640.0;
    const bool verbose = qEnvironmentVariableIsSet("TAVO_TRACK_POINTS");
    Figures f;
    f.flight = int(body.places.size()) - 1 - clicked;
    FilmTracker tracker;
    const QPointF click = clickOn(body, body.places[size_t(clicked)]);
    std::vector<QImage> before;
    for (int i = clicked - 1; i >= std::max(0, clicked - 2); --i)
        before.push_back(film->frame(i));
    f.stop = tracker.start(film->frame(clicked), clicked, click, before);
    for (int i = clicked + 1; f.stop == StopReason::None && i < film->frameCount(); ++i) {
        const QImage picture = film->frame(i);
        const FoundPoint found = tracker.find(picture, i);
        if (found.verdict == Verdict::Lost) {
            if (verbose)
                qInfo("picture %d: lost (stop %d, confidence %.3f)", i, int(found.stop),
                      found.confidence);
            f.stop = found.stop;
            break;
        }
        const QPointF truePlace = body.places[size_t(i)];
        const QPointF off = found.place - truePlace;
        const double error = std::hypot(off.x(), off.y()) / scale;
        const bool asked = found.verdict == Verdict::Doubtful;
        const bool corrected = asked && error > 1;
        f.asked += asked;
        if (verbose)
            qInfo("picture %d: %s off (%+.2f, %+.2f), confidence %.3f", i,
                  asked ? (corrected ? "asked, corrected," : "asked, confirmed,") : "sure,",
                  off.x(), off.y(), found.confidence);
        if (!corrected) {
            const QPointF m = motionAt(body.places, size_t(i));
            f.errors.push_back(error);
            f.alongs.push_back((off.x() * m.x() + off.y() * m.y()) / scale);
            f.acrosses.push_back((off.y() * m.x() - off.x() * m.y()) / scale);
            f.confidence.push_back(found.confidence);
        }
        tracker.accept(picture, i, corrected ? clickOn(body, truePlace) : found.place);
        ++f.recorded;
    }
    return f;
}

// The limits every film is held to; what falls short of them.
QStringList shortcomings(const Figures& f) {
    const double lowest =
        f.confidence.empty() ? -1 : *std::min_element(f.confidence.begin(), f.confidence.end());
    qInfo("recorded %d of %d (%.0f %%), asked %d (%.1f %%), tracked %d: RMS %.3f, within 1 px "
          "%.0f %%, worst %.3f, mean along the motion %+.3f, across %+.3f, lowest confidence %.3f",
          f.recorded, f.flight, 100.0 * f.recorded / f.flight, f.asked, 100.0 * f.asked / f.flight,
          int(f.errors.size()), f.errors.empty() ? -1 : f.rms(),
          f.errors.empty() ? 0 : 100 * f.within(1), f.errors.empty() ? -1 : f.worst(),
          f.meanAlong(), f.meanAcross(), lowest);
    QStringList shortOf;
    if (f.recorded < 0.95 * f.flight)
        shortOf << QStringLiteral("recorded (stop %1)").arg(int(f.stop));
    if (f.asked * 10 > f.flight)
        shortOf << QStringLiteral("asked");
    if (f.errors.empty() || f.rms() > 0.5)
        shortOf << QStringLiteral("RMS");
    if (f.errors.empty() || f.within(1) < 0.95)
        shortOf << QStringLiteral("within 1 px");
    if (f.errors.empty() || f.worst() > 2)
        shortOf << QStringLiteral("worst");
    if (f.errors.empty() || std::abs(f.meanAlong()) > 0.2)
        shortOf << QStringLiteral("mean along the motion");
    if (f.errors.empty() || std::abs(f.meanAcross()) > 0.2)
        shortOf << QStringLiteral("mean across the motion");
    return shortOf;
}

} // namespace

class TestThrowTracking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(dir_.isValid());
    }
    void followsAThrowFromOneClick_data();
    void followsAThrowFromOneClick();
    void followsEachBallThroughACollision_data();
    void followsEachBallThroughACollision();

private:
    QTemporaryDir dir_;
};

void TestThrowTracking::followsAThrowFromOneClick_data() {
    QTest::addColumn<ThrowFilmKind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("inFlight"); // the click this many pictures after t = 0
    for (const int width : {640, 1920})
        for (const ThrowFilmInfo& info : throwFilmKinds())
            QTest::addRow("%s, %d wide", qPrintable(info.name), width) << info.kind << width << 0;
    for (const ThrowFilmInfo& info : hardThrowFilmKinds())
        QTest::addRow("%s, 640 wide", qPrintable(info.name)) << info.kind << 640 << 0;
    // A click on the ball in flight: its look comes from its own smeared picture.
    QTest::addRow("throw-blur-120, 640 wide, clicked in flight")
        << ThrowFilmKind::Blur120 << 640 << 3;
}

void TestThrowTracking::followsAThrowFromOneClick() {
    QFETCH(ThrowFilmKind, kind);
    QFETCH(int, width);
    QFETCH(int, inFlight);
    const QString path = dir_.filePath(QStringLiteral("throw-%1-%2.mp4").arg(int(kind)).arg(width));
    const ThrowFilmTruth truth = makeThrowFilm(kind, width, path);
    const Figures f = trackAsAPupil(path, {truth.places, truth.pictureSize.width()},
                                    truth.launchFrame + inFlight);
    const QStringList shortOf = shortcomings(f);
    QVERIFY2(shortOf.isEmpty(), qPrintable(shortOf.join(QStringLiteral(", "))));
}

void TestThrowTracking::followsEachBallThroughACollision_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("ball");
    for (const int width : {640, 1280})
        for (const int ball : {0, 1})
            QTest::addRow("%d wide, %s ball", width, ball ? "large" : "small") << width << ball;
}

// With a sensor's noise and a phone's compression; the larger ball turns back at the contact.
void TestThrowTracking::followsEachBallThroughACollision() {
    QFETCH(int, width);
    QFETCH(int, ball);
    const QString path = dir_.filePath(QStringLiteral("collision-%1.mp4").arg(width));
    const CollisionTruth truth = makeCollisionFilm(path, {width, 3.0, 27});
    // The collision's truth has pixel n cover n .. n + 1. A film wider than the window's video
    // panel (848 pixels) is shown reduced and clicked there.
    Body body{{}, width, std::max(1.0, width / 848.0)};
    for (const QPointF& p : truth.balls[ball])
        body.places.push_back(p - QPointF(0.5, 0.5));
    const Figures f = trackAsAPupil(path, body, 0);
    const QStringList shortOf = shortcomings(f);
    QVERIFY2(shortOf.isEmpty(), qPrintable(shortOf.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestThrowTracking)
#include "test_throw_tracking.moc"
