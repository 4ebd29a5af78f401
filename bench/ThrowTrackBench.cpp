#include "ThrowTrackBench.h"

#include "BenchSupport.h"
#include "film/FilmSource.h"
#include "filmgen/ThrowFilms.h"
#include "track/FilmTracker.h"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tavo::bench {

namespace {

// Follows the ball through `pictures` (the film's from t = 0 on); the time of each step (find and
// accept) goes into `steps`. Gives how many pictures after the first it was followed on.
int follow(const std::vector<QImage>& pictures, const std::vector<QImage>& before, int firstFrame,
           const QPointF& click, std::vector<double>* steps) {
    track::FilmTracker tracker;
    if (tracker.start(pictures.front(), firstFrame, click, before) != track::StopReason::None)
        return 0;
    int followed = 0;
    for (size_t i = 1; i < pictures.size(); ++i) {
        const int frame = firstFrame + int(i);
        const Stopwatch step;
        const track::FoundPoint found = tracker.find(pictures[i], frame);
        if (found.verdict == track::Verdict::Lost)
            break;
        tracker.accept(pictures[i], frame, found.place);
        steps->push_back(step.ms());
        ++followed;
    }
    return followed;
}

} // namespace

int benchThrowTracking(const QString& name, const QString& path,
                       const filmgen::ThrowFilmTruth& truth, double raw) {
    const int first = truth.launchFrame;
    const QPointF exact = truth.places[size_t(first)];
    const QPointF click(std::round(exact.x()), std::round(exact.y()));

    // The film's own pictures, decoded and converted as the film source gives them.
    std::unique_ptr<FilmSource> source = FilmSource::open(path);
    const int count = source->frameCount();
    // The first pictures after opening wait for the film's index: not counted.
    const std::vector<QImage> before{source->frame(first - 1), source->frame(first - 2)};
    std::vector<QImage> pictures{source->frame(first)};
    const Stopwatch fetching;
    for (int i = first + 1; i < count; ++i)
        pictures.push_back(source->frame(i));
    const double fetch = fetching.ms() / double(pictures.size() - 1);
    source.reset();

    std::vector<double> steps;
    const int followed = follow(pictures, before, first, click, &steps);

    std::printf("\nTracking the %s throw, %dx%d: from the click on picture %d, followed on %d of "
                "%d\n",
                qPrintable(name), truth.pictureSize.width(), truth.pictureSize.height(), first,
                followed, int(pictures.size()) - 1);
    row("raw decode per picture (mean, no conversion)", raw);
    row("next picture at the film's size (decode, conversion)", fetch, raw);
    row("tracking per picture (median, find and accept)", median(steps), raw, "target <= 3x");
    row("tracking per picture (max)", maximum(steps), raw, "target <= 100 ms");
    return followed == int(pictures.size()) - 1 ? 0 : 1;
}

} // namespace tavo::bench
