#pragma once

#include "TrackPoint.h"

#include <QImage>
#include <QPointF>
#include <memory>

namespace tavo::track {

struct Smear;

// What the window does with a found point.
enum class Verdict {
    Sure,     // confidence at or above kSureConfidence: record it
    Doubtful, // between kDoubtConfidence and kSureConfidence: show it and ask the pupil
    Lost,     // below kDoubtConfidence, or nothing to look at: stop with `stop`'s message
};

// The confidence levels. The confidence is the correlation of the body's look with the picture
// at the found place, among places of the body's colour and spread (-1 .. 1).
// Sure: where the ball is hidden or gone, the best place of its colour and spread on its path
// and on the reddish track below the demo throw scores below 0.75 (test_body_tracker), so a
// place above 0.78 is recorded unasked. Doubt: on the generated phone throws
// (test_throw_tracking) the ball was still plainly there where the score fell to 0.57 .. 0.69
// (crossing the printed box, a 1/60 s smear); below 0.5 nothing is worth a question.
inline constexpr double kSureConfidence = 0.78;
inline constexpr double kDoubtConfidence = 0.5;

Verdict verdictOf(double confidence);

struct FoundPoint {
    int frame = 0;
    QPointF place;          // film pixels; meaningless when the verdict is Lost
    double confidence = -1; // see kSureConfidence
    Verdict verdict = Verdict::Lost;
    StopReason stop = StopReason::None; // why, when Lost (WeakMatch, LeavesPicture, EndOfFilm)
};

// Follows one body through a film from a single click, on the film's own pictures.
//
// Pictures: the decoded picture of the film's own size (FilmSource opened with no display limit,
// or its filmPixels of the whole picture), of the number given; any QImage format, Format_RGB32
// is read without a copy. All pictures of a run have one size.
// Places: film pixels, x to the right and y downwards, the integer n standing for the centre of
// pixel column or row n; sub-pixel.
// Films wider than 960 pixels are searched on a copy shrunk by a whole factor to about 640
// pixels wide (each copy pixel the mean of a square of film pixels), so that the work per
// picture does not grow with the film's size; places come back in film pixels.
//
// A run: start() with the click, then for each next picture find(); the window records a Sure
// point, asks for a Doubtful one, stops on Lost. Every point that is recorded (sure, confirmed
// or corrected by the pupil) goes back through accept(), which the next find() builds on. find()
// changes nothing, so asking and answering may take as long as the pupil needs.
class FilmTracker {
public:
    FilmTracker();
    ~FilmTracker();
    FilmTracker(const FilmTracker&) = delete;
    FilmTracker& operator=(const FilmTracker&) = delete;

    // Begins at `place` on `picture`, the film's picture `frame`. With one point nothing is known
    // of the motion yet: the first search reaches 60 pixels of a 640 pixel wide film each way
    // (scaled with the width) and narrows as points come. None when tracking can begin;
    // LeavesPicture when the body's square does not fit inside the picture; WeakMatch for a null
    // picture.
    StopReason start(const QImage& picture, int frame, const QPointF& place);
    // Looks for the body on `picture`, the film's picture `frame` (after the last accepted one).
    FoundPoint find(const QImage& picture, int frame) const;
    // Takes `place` on `picture` (picture `frame`) as the body's.
    void accept(const QImage& picture, int frame, const QPointF& place);

    // Film pixels per pixel of the searched copy (1 for films up to 960 pixels wide).
    int shrink() const { return shrink_; }

private:
    FoundPoint placed(FoundPoint found, const Smear& smear) const;
    QImage searched(const QImage& picture) const;
    QPointF toSearched(const QPointF& film) const;
    QPointF toFilm(const QPointF& searched) const;

    struct Run;
    std::unique_ptr<Run> run_;
    int shrink_ = 1;
};

} // namespace tavo::track
