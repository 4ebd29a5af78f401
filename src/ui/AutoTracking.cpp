/*
 * Drives tracking one picture at a time from a single-shot timer on the window's own thread. Each
 * step reads the picture on screen, asks the tracker for the body, records the place through the
 * hooks, confirms it to the tracker and asks for the next step. An event filter on the whole
 * application ends the run on a key or mouse press in the watched window. Every end of a run goes
 * through stop, which emits finished once.
 */
#include "ui/AutoTracking.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

namespace tavo {

using track::StopReason;

AutoTracking::AutoTracking(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    // One picture per slice; the events waiting in between (paints, presses, keys) come first.
    // The next slice is only asked for when one has ended: a box that a press shows runs its
    // own event loop, which must not start another slice.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &AutoTracking::step);
}

AutoTracking::~AutoTracking() {
    if (filtering_)
        qApp->removeEventFilter(this);
}

// The filter sits on the application because presses go to the child widget under the mouse or
// with the focus, not to the window. It is installed once; a later call only changes the window
// and button.
void AutoTracking::watch(QWidget* window, QWidget* startButton) {
    if (!filtering_)
        qApp->installEventFilter(this);
    filtering_ = true;
    window_ = window;
    startButton_ = startButton;
}

StopReason AutoTracking::start(const QImage& startPicture, std::vector<track::TrackPoint> points) {
    // A run still going on ends first, and its finished signal goes out before the tracker starts
    // afresh.
    stop(StopReason::ByUser);
    const StopReason refused = tracker_.start(startPicture, points);
    // A refused start leaves running_ false and emits no finished signal; the caller learns the
    // reason from the return value alone.
    if (refused != StopReason::None)
        return refused;
    running_ = true;
    timer_.start();
    return refused;
}

void AutoTracking::stop(StopReason reason) {
    if (!running_)
        return;
    // Cleared before the signal, so a slot that calls stop again returns at once.
    running_ = false;
    timer_.stop();
    emit finished(reason, hooks_.position());
}

void AutoTracking::step() {
    if (!running_)
        return;
    // Read before the press, which may move the film on; the signal below must name the frame the
    // point belongs to. This class does not advance the film itself.
    const int32_t frame = hooks_.position();
    const QImage picture = hooks_.picture();
    const track::TrackStep found = tracker_.find(picture, frame);
    if (found.stop != StopReason::None) {
        stop(found.stop);
        return;
    }
    // A press takes whole pixels: a body at (12.6, 7.4) is pressed at (13, 7), and keepPlace then
    // stores the exact place.
    const QPoint pixel(int(std::lround(found.point.position.x())),
                       int(std::lround(found.point.position.y())));
    const int index = hooks_.press(pixel);
    if (index < 0) {
        stop(StopReason::Failed);
        return;
    }
    hooks_.keepPlace(index, found.point.position);
    tracker_.confirm(picture, found.point);
    emit pointTracked(frame);
    // A slot or an event handled during the press may have ended the run, and starting the timer
    // regardless would leave it pending after the end.
    if (running_)
        timer_.start();
}

bool AutoTracking::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key =
        type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application's filter sees events for all objects; those that are not widgets or belong
    // to other windows pass untouched.
    if ((!key && !press) || !window_ || !widget || widget->window() != window_)
        return false;
    if (press) {
        if (!running_)
            return false;
        stop(StopReason::ByUser);
        // Returning true keeps the press from the button, which therefore does not react to it;
        // elsewhere the press goes on to its widget.
        return widget == startButton_;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // For Esc the override event ends the run and sets swallowed_, the key press that follows is
    // eaten here, and the release clears swallowed_ and passes on.
    const int code = keyEvent->key();
    if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
        code == Qt::Key_AltGr || code == Qt::Key_Meta)
        return false; // the start of a combination, not yet a key
    // Esc and A, which ended the run, do nothing else: neither a shortcut (A would start a run
    // again) nor the key press the focus widget would get after the shortcut was overridden.
    if (code == swallowed_) {
        if (type == QEvent::KeyRelease)
            swallowed_ = 0;
        return type == QEvent::KeyPress;
    }
    // Releases do not count, or letting go of the A that started a run would end it.
    if (!running_ || type == QEvent::KeyRelease)
        return false;
    stop(StopReason::ByUser);
    // With a modifier, as in Ctrl+A, the key ends the run but still does its usual work.
    if ((code == Qt::Key_Escape || code == Qt::Key_A) && keyEvent->modifiers() == Qt::NoModifier) {
        swallowed_ = code;
        // Accepting a shortcut override tells Qt to deliver the key as a plain press instead of
        // triggering its shortcut.
        event->accept();
        return true;
    }
    return false;
}

QString AutoTracking::shortMessage(StopReason reason, int frame) {
    switch (reason) {
    case StopReason::None:
        return QStringLiteral("Verfolgung läuft … (Esc: Halt)");
    case StopReason::WeakMatch:
        return QStringLiteral("Halt: Körper auf Bild %1 nicht sicher erkannt.").arg(frame);
    case StopReason::LeavesPicture:
        return QStringLiteral("Halt: Körper verlässt auf Bild %1 das Bild.").arg(frame);
    case StopReason::EndOfFilm:
        return QStringLiteral("Halt: Ende des Films.");
    case StopReason::ByUser:
        return QStringLiteral("Verfolgung angehalten.");
    case StopReason::Failed:
        return QStringLiteral("Halt: Punkt nicht erfasst.");
    }
    return {};
}

QString AutoTracking::message(StopReason reason, int frame) {
    // Added only where the body was lost or leaves the picture; the leading space joins it to the
    // sentence before.
    const QString byHand = QStringLiteral(" Bitte den nächsten Punkt von Hand anklicken; danach "
                                          "kann die Verfolgung mit A weitergehen.");
    switch (reason) {
    case StopReason::None:
        return QStringLiteral("Die automatische Verfolgung läuft. Esc, eine Taste oder ein "
                              "Mausklick hält sie an.");
    case StopReason::WeakMatch:
        return QStringLiteral("Verfolgung angehalten: Auf Bild %1 ist der Körper nicht sicher "
                              "zu erkennen (verdeckt, zu schnell oder verändert).")
                   .arg(frame) +
               byHand;
    case StopReason::LeavesPicture:
        return QStringLiteral("Verfolgung angehalten: Der Körper verlässt auf Bild %1 das Bild.")
                   .arg(frame) +
               byHand;
    case StopReason::EndOfFilm:
        return QStringLiteral("Verfolgung beendet: Das Ende des Films ist erreicht.");
    case StopReason::ByUser:
        return QStringLiteral("Verfolgung angehalten. Mit A geht sie vom letzten Punkt aus "
                              "weiter.");
    case StopReason::Failed:
        return QStringLiteral("Verfolgung angehalten: Der gefundene Punkt konnte nicht "
                              "aufgezeichnet werden.");
    }
    return {};
}

} // namespace tavo
