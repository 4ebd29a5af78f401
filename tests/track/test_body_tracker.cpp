// The tracker on real decoded films with known truth: it follows the demo throw to a fraction
// of a pixel, stops where the ball is hidden or leaves the picture, and never records a wrong
// place. Also measures what the weak-match threshold must separate.
#include "FilmPictures.h"
#include "filmgen/DemoScene.h"
#include "filmgen/TrackingFilms.h"
#include "track/BodyTracker.h"
#include "track/ChangeWeights.h"
#include "track/TemplateSearch.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace tavo::track;
using namespace tavo::filmgen;

namespace {

struct Run {
    std::vector<TrackStep> found;
    TrackStep stop; // the step that ended the run
};

// Tracks from the ball's true place on picture `first`, pressed as a click would (rounded), as
// the window does: the film stands still at its last picture, so the step after it finds none.
Run track(const std::vector<QImage>& pictures, const DemoTruth& truth, int first) {
    const DemoFrameTruth& t = truth.frames[size_t(first)];
    BodyTracker tracker;
    Run run;
    run.stop.stop = tracker.start(pictures[size_t(first)],
                                  {{first, QPointF(std::lround(t.xPx), std::lround(t.yPx))}});
    int at = first;
    while (run.stop.stop == StopReason::None) {
        at = std::min(at + 1, int(pictures.size()) - 1);
        const TrackStep step = tracker.find(pictures[size_t(at)], at);
        if (step.stop != StopReason::None) {
            run.stop = step;
            break;
        }
        tracker.confirm(pictures[size_t(at)], step.point);
        run.found.push_back(step);
    }
    return run;
}

// The strongest matches met where the body is not.
struct Blank {
    double score = -1, pattern = -1;
    void add(double s, double p) {
        score = std::max(score, s);
        pattern = std::max(pattern, p);
    }
};

QString describe(const TrackStep& s, const DemoTruth& truth) {
    const DemoFrameTruth& t = truth.frames[size_t(s.point.frame)];
    return QStringLiteral("picture %1: found (%2, %3), truth (%4, %5), score %6")
        .arg(s.point.frame)
        .arg(s.point.position.x())
        .arg(s.point.position.y())
        .arg(t.xPx)
        .arg(t.yPx)
        .arg(s.score);
}

// Every found place, rounded to the pixel a click records, lies within a pixel of the truth.
void verifyEveryPointTrue(const Run& run, const DemoTruth& truth) {
    for (const TrackStep& s : run.found) {
        const DemoFrameTruth& t = truth.frames[size_t(s.point.frame)];
        QVERIFY2(std::abs(std::lround(s.point.position.x()) - t.xPx) <= 1 &&
                     std::abs(std::lround(s.point.position.y()) - t.yPx) <= 1,
                 qPrintable(describe(s, truth)));
    }
}

} // namespace

class TestBodyTracker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void followsTheDemoThrow_data();
    void followsTheDemoThrow();
    void stopsWhereTheBallIsLost_data();
    void stopsWhereTheBallIsLost();
    void thresholdSeparatesTheBallFromItsAbsence();
    void refusesWhatItCannotTrack();

private:
    QTemporaryDir dir_;
    DemoTruth truth_;
    std::vector<QImage> demo_, obstacle_, leaving_;
};

void TestBodyTracker::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString demo = dir_.filePath(QStringLiteral("demo.mpeg"));
    makeDemoFilm(demo);
    truth_ = DemoScene().truth();
    demo_ = testing::decodeFilm(demo);
    const QString obstacle = dir_.filePath(QStringLiteral("obstacle.mpeg"));
    makeTrackingFilm(TrackingFilmKind::Obstacle, obstacle);
    obstacle_ = testing::decodeFilm(obstacle);
    const QString leaving = dir_.filePath(QStringLiteral("leaving.mpeg"));
    makeTrackingFilm(TrackingFilmKind::Leaving, leaving);
    leaving_ = testing::decodeFilm(leaving);
    QCOMPARE(int(demo_.size()), truth_.frameCount);
    QCOMPARE(int(obstacle_.size()), truth_.frameCount);
    QCOMPARE(int(leaving_.size()), truth_.frameCount);
}

void TestBodyTracker::followsTheDemoThrow_data() {
    QTest::addColumn<int>("first");
    QTest::newRow("from t = 0") << truth_.launchFrame;
    QTest::newRow("from rest: the ball is kicked off") << 0;
}

void TestBodyTracker::followsTheDemoThrow() {
    QFETCH(int, first);
    const Run run = track(demo_, truth_, first);
    // Every picture to the film's end: the flight, the landing, the ball at rest.
    QCOMPARE(run.stop.stop, StopReason::EndOfFilm);
    QCOMPARE(int(run.found.size()), truth_.frameCount - 1 - first);
    for (size_t i = 0; i < run.found.size(); ++i)
        QCOMPARE(run.found[i].point.frame, first + 1 + int(i));
    verifyEveryPointTrue(run, truth_);

    double squares = 0;
    int flight = 0;
    for (const TrackStep& s : run.found) {
        const DemoFrameTruth& t = truth_.frames[size_t(s.point.frame)];
        if (s.point.frame <= truth_.launchFrame || s.point.frame > truth_.landingFrame)
            continue;
        squares +=
            std::pow(s.point.position.x() - t.xPx, 2) + std::pow(s.point.position.y() - t.yPx, 2);
        ++flight;
    }
    const double rms = std::sqrt(squares / flight);
    qInfo("sub-pixel RMS error over the %d pictures of the flight: %.3f pixels", flight, rms);
    QVERIFY2(rms <= 0.3, qPrintable(QString::number(rms)));
}

void TestBodyTracker::stopsWhereTheBallIsLost_data() {
    QTest::addColumn<TrackingFilmKind>("kind");
    QTest::addColumn<StopReason>("reason");
    QTest::newRow("hidden behind a post") << TrackingFilmKind::Obstacle << StopReason::WeakMatch;
    QTest::newRow("flying out of the picture")
        << TrackingFilmKind::Leaving << StopReason::LeavesPicture;
}

void TestBodyTracker::stopsWhereTheBallIsLost() {
    QFETCH(TrackingFilmKind, kind);
    QFETCH(StopReason, reason);
    const TrackingFilmTruth truth = trackingFilmTruth(kind);
    const Run run = track(kind == TrackingFilmKind::Obstacle ? obstacle_ : leaving_, truth.demo,
                          truth.demo.launchFrame);
    QCOMPARE(run.stop.stop, reason);
    QCOMPARE(run.stop.point.frame, truth.firstLostFrame);
    QCOMPARE(int(run.found.size()), truth.firstLostFrame - truth.demo.launchFrame - 1);
    verifyEveryPointTrue(run, truth.demo);
    qInfo("stopped on picture %d: best match of the ball's colour %.3f, of any colour %.3f",
          run.stop.point.frame, run.stop.score, run.stop.patternScore);
}

// The threshold's ground: the correlation at the ball's true places against the best one where
// it is not. Two blank cases, for every picture of the flight: the picture before the throw
// searched as if the ball had vanished from its path (sky, clouds and hedge, with the windows
// the tracker would use), and the reddish track below the ground line, nearly the ball's colour,
// searched with the ball's pattern of that picture.
void TestBodyTracker::thresholdSeparatesTheBallFromItsAbsence() {
    const TrackerSettings settings;
    const Run run = track(demo_, truth_, truth_.launchFrame);
    double weakestTrue = 1;
    for (const TrackStep& s : run.found)
        weakestTrue = std::min(weakestTrue, s.score);

    Blank path, ground;
    const QImage& empty = demo_[0]; // the ball rests far left, outside every window below
    const PictureView emptyView(empty);
    for (int f = truth_.launchFrame + 5; f < truth_.landingFrame; ++f) {
        std::vector<TrackPoint> history;
        for (int k = f - 3; k < f; ++k)
            history.push_back(
                {k, QPointF(truth_.frames[size_t(k)].xPx, truth_.frames[size_t(k)].yPx)});
        BodyTracker tracker(settings);
        QCOMPARE(tracker.start(demo_[size_t(f - 1)], history), StopReason::None);
        const TrackStep step = tracker.find(empty, f);
        QVERIFY2(step.stop != StopReason::None, qPrintable(describe(step, truth_)));
        path.add(step.score, step.patternScore);

        // The ball's pattern as the tracker builds it on this picture, over the whole track.
        const PictureView before(demo_[size_t(f - 1)]);
        const QPointF at = history.back().position;
        const BodyPattern ball(
            before.patch(at, settings.templateRadius),
            changeWeights(before, PictureView(demo_[size_t(f)]), at, settings.templateRadius));
        const int trackTop = truth_.groundLineY + 1 + settings.templateRadius;
        const Peak peak = searchPattern(
            emptyView, ball, QRect(0, trackTop, empty.width(), empty.height() - trackTop));
        ground.add(peak.score, peak.patternScore);
    }
    qInfo("threshold %.2f: weakest true match %.3f; best blank match of the ball's colour and "
          "spread on its path %.3f (of any colour %.3f), on the track %.3f (%.3f)",
          settings.minScore, weakestTrue, path.score, path.pattern, ground.score, ground.pattern);
    QVERIFY(weakestTrue >= settings.minScore + 0.05);
    QVERIFY(path.score < settings.minScore);
    QVERIFY(ground.score < settings.minScore);
}

// Nothing to follow: a point too near the edge for its template, a picture without any
// structure, a picture that is not after the last, a picture of another size.
void TestBodyTracker::refusesWhatItCannotTrack() {
    BodyTracker tracker;
    const QImage& picture = demo_[size_t(truth_.launchFrame)];
    QCOMPARE(tracker.start(picture, {{0, QPointF(5, 200)}}), StopReason::LeavesPicture);
    QCOMPARE(tracker.start(picture, {{0, QPointF(200, picture.height() - 3)}}),
             StopReason::LeavesPicture);
    QCOMPARE(tracker.start(picture, {}), StopReason::WeakMatch);

    QImage grey(picture.size(), QImage::Format_RGB32);
    grey.fill(qRgb(120, 120, 120));
    QCOMPARE(tracker.start(grey, {{0, QPointF(300, 200)}}), StopReason::None);
    QCOMPARE(tracker.find(grey, 1).stop, StopReason::WeakMatch);

    QCOMPARE(tracker.start(picture, {{20, QPointF(60, 433)}}), StopReason::None);
    QCOMPARE(tracker.find(demo_[20], 20).stop, StopReason::EndOfFilm);
    QCOMPARE(tracker.find(picture.copy(0, 0, 400, 300), 21).stop, StopReason::WeakMatch);
    QCOMPARE(tracker.find(demo_[21], 21).stop, StopReason::None);
}

QTEST_GUILESS_MAIN(TestBodyTracker)
#include "test_body_tracker.moc"
