/*
 * Times ball tracking on the demo film in two passes: one fetches each picture just before
 * searching it, the other searches pictures already held in memory. Between them the fetching is
 * timed alone, so that the two costs can be told apart. The first pass also decides the return
 * value.
 */
#include "TrackBench.h"

#include "BenchSupport.h"
#include "film/FilmSource.h"
#include "filmgen/DemoScene.h"
#include "track/BodyTracker.h"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tavo::bench {

int benchTracking(const QString& path, double raw) {
    const filmgen::DemoScene scene;
    const filmgen::DemoFrameTruth& first = scene.truth().frames.front();
    // The true place is rounded to whole pixels, as a click would give it, and belongs to picture
    // 0.
    const track::TrackPoint start{0, QPointF(std::lround(first.xPx), std::lround(first.yPx))};

    // As the window does it: the next picture from the film, then the body looked for on it.
    std::unique_ptr<FilmSource> source = FilmSource::open(path, kPanel);
    const int count = source->frameCount();
    track::BodyTracker tracker;
    const Stopwatch tracking;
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
    const double withPictures = tracking.ms() / count;

    // The pictures alone, as the film gives them one after the other.
    std::vector<QImage> pictures;
    // The old source is released before the film is opened afresh, so this pass fetches from
    // picture 0 without anything the first source held.
    source.reset();
    source = FilmSource::open(path, kPanel);
    const Stopwatch fetching;
    for (int i = 0; i < count; ++i)
        pictures.push_back(source->frame(i));
    const double fetch = fetching.ms() / count;

    // The tracking alone, on those pictures.
    const Stopwatch findingAlone;
    // The stopwatch already runs, so starting and confirming count here as well as finding.
    tracker.start(pictures[0], {start});
    for (int i = 1; i < count; ++i) {
        const track::TrackStep step = tracker.find(pictures[size_t(i)], i);
        if (step.stop != track::StopReason::None)
            break;
        tracker.confirm(pictures[size_t(i)], step.point);
    }
    const double alone = findingAlone.ms() / count;

    std::printf("\nAutomatic tracking, demo film %dx%d: %d pictures, ball found on %d after the "
                "first\n",
                scene.truth().pictureSize.width(), scene.truth().pictureSize.height(), count,
                tracked);
    row("raw decode per picture (mean, no conversion)", raw);
    row("tracking per picture: finding the ball", alone, raw, "target <= 3x");
    row("the film's next picture alone (for comparison)", fetch, raw);
    row("tracking per picture, next picture included", withPictures, raw);
    // Picture 0 is given, not found: of 250 pictures, 249 must be tracked for a result of 0.
    return tracked == count - 1 ? 0 : 1;
}

} // namespace tavo::bench
