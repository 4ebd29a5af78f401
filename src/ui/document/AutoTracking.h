#pragma once

#include "track/FilmTracker.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace tavo {

// One run of automatic tracking in the window: looks for the body on the film's own picture of
// the frame on screen, records a sure place as a press there would be recorded, asks the pupil
// about a doubtful one and goes on with the next picture in the next slice of the event loop, so
// that the window stays responsive and the film keeps its one owner, the player on this thread.
// The window lends its parts through hooks.
//
// Places here are film pixels as the session keeps them: pixel n covers n .. n + 1, so a press
// on it is the place n + 0.5.
class AutoTracking : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<int32_t()> position; // the frame on screen
        std::function<int32_t()> length;   // the film's number of pictures
        std::function<void(int32_t)> show; // shows that frame
        // The film's own pixels of the picture on screen, at the film's size; null when they
        // cannot be had.
        std::function<QImage()> filmPicture;
        // Records the body at `place` on the picture on screen as a press records it (the film
        // moves on); false when nothing was recorded.
        std::function<bool(QPointF place, double confidence, bool confirmed)> record;
        // A press on this widget is a press on the video.
        std::function<bool(const QWidget*)> onVideo;
        // A run has ended, or did not start: what was opened for it may go (optional).
        std::function<void()> release;
    };

    explicit AutoTracking(Hooks hooks, QObject* parent = nullptr);
    ~AutoTracking() override;

    // While a run goes on, any key or mouse press in `window` or a window of its own (the
    // diagram) ends it, and so does closing `window` or a modal box over it (a press then does
    // what it does anyway, except on `startButton`, whose press only ends the run; Esc and A do
    // nothing else either). While a question waits, Enter answers yes and a press on the video
    // records the right place through the window's own press.
    void watch(QWidget* window, QWidget* startButton);

    // Starts from the body at `place` on picture `frame`, which the film shows first (after the
    // two pictures before it, whose look tells the body from what lies still). The film then
    // shows the next picture, where the search begins. Gives the reason when tracking cannot
    // start (and then runs nothing); lookedAt() names the picture.
    track::StopReason start(int32_t frame, QPointF place);
    // Ends a run for `reason`, if one runs.
    void stop(track::StopReason reason);
    bool running() const { return state_ != State::Idle; }
    // A doubtful place waits for the pupil's answer.
    bool asking() const { return state_ == State::Asking; }
    // The picture the body was looked for last.
    int lookedAt() const { return next_; }

    // The window recorded a point at `place` on `frame`; a press on the video while a question
    // waits answers it with that place.
    void pointRecorded(int frame, QPointF place);
    // The film shows another picture: one the run did not move to ends it.
    void pictureShown();

    // Names the keys before any run.
    static QString keyHint() { return tr("Taste A: verfolgen, Esc: Halt"); }
    // The German texts for a run's end: a short one for a small label, and the whole one.
    static QString shortMessage(track::StopReason reason, int frame);
    static QString message(track::StopReason reason, int frame);
    // The question about a doubtful place on picture `frame`.
    static QString question(int frame);

signals:
    // Tracking is not sure of `place` on picture `frame` and waits for the pupil.
    void asked(int frame, QPointF place);
    // The question was answered or the run ended.
    void questionEnded();
    // The run ended; `frame` is the picture the body was looked for last.
    void finished(tavo::track::StopReason reason, int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Idle, Running, Asking };

    void step();
    void search(); // one picture of a running run
    track::StopReason begin(int32_t frame, QPointF place);
    void release();
    // Records `place` (tracker's pixels) on the picture on screen and goes on with the next.
    void recordAndGoOn(const QPointF& place, double confidence, bool confirmed);
    void goOnFrom(const QImage& picture, int frame, const QPointF& place);
    bool inWatchedWindow(const QWidget* widget) const;

    Hooks hooks_;
    track::FilmTracker tracker_;
    QTimer timer_;
    State state_ = State::Idle;
    bool recording_ = false; // the run's own point is being recorded
    int next_ = 0;           // the picture the body is looked for next
    track::FoundPoint doubtful_;
    QImage doubtfulPicture_;
    int swallowed_ = 0; // the key that ended a run or answered a question, until it is let go
    bool filtering_ = false;
    QPointer<QWidget> window_;
    QPointer<QWidget> startButton_;
};

} // namespace tavo
