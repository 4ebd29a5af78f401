#pragma once

#include "TrackPoint.h"

#include <QImage>
#include <QPointF>
#include <memory>
#include <vector>

namespace tavo::track {

struct Smear;

// What the window does with a found point.
enum class Verdict {
    Sure,     // confidence at or above kSureConfidence: record it
    Doubtful, // between kDoubtConfidence and kSureConfidence: show it and ask the pupil
    Lost,     // below kDoubtConfidence, or nothing to look at: stop with `stop`'s message
};

// The confidence levels. Once the body's look is known (cut from the click's picture as soon as
// the body has left its place there), the confidence is the share of the picture's change from
// a recorded picture without the body that the body's smeared look explains, over the pixels it
// mostly covers (at most 1; far below 0 where it draws a body that is not there). Before that,
// and where it is higher, the correlation of the body's template with the picture among places
// of its colour and spread (-1 .. 1).
// Measured on the generated phone throws at 640 pixels (test_throw_tracking): on the ball the
// share is 0.87 .. 0.97 on a plain wall and falls to 0.71 where it crosses the printed box or
// the moving hand; fitted 28 to 30 pixels away from it (468 fits), it never exceeded 0.37 (over
// the hand) and mostly stayed below 0.06. The template's correlation where the ball is hidden or
// gone stays below 0.75 (test_body_tracker). So a place at 0.78 or more is recorded unasked and
// one from 0.5 on is worth a question.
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
// The place found is the body's at the middle of the exposure: its look, smeared along its
// motion and laid over a recorded picture on which it stood elsewhere, fitted to the picture
// (SmearFit), near where its motion predicts it or, failing that, where its template matches.
//
// A run: start() with the click, then for each next picture find(); the window records a Sure
// point, asks for a Doubtful one (also the best candidate where none is sure, as long as the
// body's look explains it), stops on Lost. Every point that is recorded (sure, confirmed
// or corrected by the pupil) goes back through accept(), which the next find() builds on. find()
// changes nothing the next find() builds on (it only notes what it asked), so asking and
// answering may take as long as the pupil needs.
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
    // picture. `before`: the film's pictures just before `picture`, newest first, where there are
    // any (two are looked at): a body that lay still on them, at the click's place, has its look
    // cut from them (see FilmTracker.cpp).
    StopReason start(const QImage& picture, int frame, const QPointF& place,
                     const std::vector<QImage>& before = {});
    // Looks for the body on `picture`, the film's picture `frame` (after the last accepted one).
    FoundPoint find(const QImage& picture, int frame) const;
    // Takes `place` on `picture` (picture `frame`) as the body's. After a Doubtful find() of
    // that picture it is the pupil's answer: a "yes" (the place asked about) makes later places
    // that look as sure and lie where the motion predicts them Sure.
    void accept(const QImage& picture, int frame, const QPointF& place);

    // Film pixels per pixel of the searched copy (1 for films up to 960 pixels wide).
    int shrink() const { return shrink_; }

private:
    // The place found before what the pupil taught is applied.
    FoundPoint look(const QImage& picture, int frame) const;
    FoundPoint placed(FoundPoint found, const Smear& smear) const;
    QImage searched(const QImage& picture) const;
    QPointF toSearched(const QPointF& film) const;
    QPointF toFilm(const QPointF& searched) const;

    struct Run;
    std::unique_ptr<Run> run_;
    int shrink_ = 1;
    // The last shrunk copy and the picture it was made of: accept() mostly takes the picture
    // find() was just given.
    mutable qint64 lastPicture_ = 0;
    mutable QImage lastSearched_;
    // The last place find() gave, to tell an answer to its question in accept(); the confidence
    // of the last place the pupil confirmed (-1: none yet).
    mutable FoundPoint lastFound_;
    double taught_ = -1;
};

} // namespace tavo::track
