#pragma once

#include "track/BodyTracker.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavo {

// One run of automatic tracking in the window: finds the body on the picture on screen, records
// it there as a press would, and goes on with the next picture in the next slice of the event
// loop, so that the window stays responsive and the film keeps its one owner, the player on
// this thread. The window lends its parts through hooks.
class AutoTracking : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<QImage()> picture;   // the picture on screen
        std::function<int32_t()> position; // its frame
        // Records a press on `pixel` exactly as a press on the video does; gives the index of
        // the point recorded, or -1 when none was.
        std::function<int(QPoint pixel)> press;
        // Keeps the sub-pixel place of the point recorded at `index`.
        std::function<void(int index, QPointF place)> keepPlace;
    };

    explicit AutoTracking(Hooks hooks, QObject* parent = nullptr);
    ~AutoTracking() override;

    // While a run goes on, any key or mouse press in `window` ends it (a press then does what
    // it does anyway, except on `startButton`, whose press only ends the run; Esc and A do
    // nothing else either).
    void watch(QWidget* window, QWidget* startButton);

    // Starts from the last of `points` (the body's places so far, oldest first), found on
    // `startPicture`; the picture on screen must be a later one. Gives the reason when tracking
    // cannot start (and then runs nothing).
    track::StopReason start(const QImage& startPicture, std::vector<track::TrackPoint> points);
    // Ends a run for `reason`, if one runs.
    void stop(track::StopReason reason);
    bool running() const { return running_; }

    // Names the keys before any run.
    static QString keyHint() { return QStringLiteral("Taste A: verfolgen, Esc: Halt"); }
    // The German texts for a run's end: a short one for a small label, and the whole one.
    static QString shortMessage(track::StopReason reason, int frame);
    static QString message(track::StopReason reason, int frame);

signals:
    // A point was recorded on `frame`.
    void pointTracked(int frame);
    // The run ended; `frame` is the picture the body was looked for last.
    void finished(tavo::track::StopReason reason, int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();

    Hooks hooks_;
    track::BodyTracker tracker_;
    QTimer timer_;
    bool running_ = false;
    int swallowed_ = 0; // the key that ended a run, until it is let go
    bool filtering_ = false;
    QPointer<QWidget> window_;
    QPointer<QWidget> startButton_;
};

} // namespace tavo
