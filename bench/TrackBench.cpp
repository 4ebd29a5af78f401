#include "TrackBench.h"

#include "filmgen/DemoScene.h"
#include "film/FilmSource.h"
#include "track/BodyTracker.h"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tavo::bench {

namespace {

double nowMs(bool wallClock) {
    timespec ts{};
    clock_gettime(wallClock ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void row(const char* what, double ms, double raw, const char* note = "") {
    std::printf("  %-46s %9.2f ms  %7.2f x raw  %s\n", what, ms, raw > 0 ? ms / raw : 0, note);
}

} // namespace

int benchTracking(const QString& path, double raw, bool wallClock) {
    const filmgen::DemoScene scene;
    const filmgen::DemoFrameTruth& first = scene.truth().frames.front();
    const track::TrackPoint start{0, QPointF(std::lround(first.xPx), std::lround(first.yPx))};
    const QSize panel(848, 525);

    // As the window does it: the next picture from the film, then the body looked for on it.
    std::unique_ptr<FilmSource> source = FilmSource::open(path, panel);
    const int count = source->frameCount();
    track::BodyTracker tracker;
    double t0 = nowMs(wallClock);
    QImage picture = source->frame(0);
    tracker.start(picture, {start});
    int tracked = 0;
    for (int i = 1; i < count; ++i) {
        picture = source->frame(i);
        const track::TrackStep step = tracker.find(picture, i);
        if (step.stop != track::StopReason::None)
            break;
        tracker.confirm(picture, step.point);
        ++tracked;
    }
    const double withPictures = (nowMs(wallClock) - t0) / count;

    // The pictures alone, as the film gives them one after the other.
    std::vector<QImage> pictures;
    source = FilmSource::open(path, panel);
    t0 = nowMs(wallClock);
    for (int i = 0; i < count; ++i)
        pictures.push_back(source->frame(i));
    const double fetch = (nowMs(wallClock) - t0) / count;

    // The tracking alone, on those pictures.
    t0 = nowMs(wallClock);
    tracker.start(pictures[0], {start});
    for (int i = 1; i < count; ++i) {
        const track::TrackStep step = tracker.find(pictures[size_t(i)], i);
        if (step.stop != track::StopReason::None)
            break;
        tracker.confirm(pictures[size_t(i)], step.point);
    }
    const double alone = (nowMs(wallClock) - t0) / count;

    std::printf("\nAutomatic tracking, demo film %dx%d: %d pictures, ball found on %d after the "
                "first\n",
                scene.truth().pictureSize.width(), scene.truth().pictureSize.height(), count,
                tracked);
    std::printf("  %-46s %9.2f ms\n", "raw decode per picture (mean, no conversion)", raw);
    row("tracking per picture: finding the ball", alone, raw, "target <= 3x");
    row("the film's next picture alone (for comparison)", fetch, raw);
    row("tracking per picture, next picture included", withPictures, raw);
    return tracked == count - 1 ? 0 : 1;
}

} // namespace tavo::bench
