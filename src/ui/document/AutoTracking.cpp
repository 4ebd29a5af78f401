#include "ui/document/AutoTracking.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace tavo {

using track::StopReason;

namespace {

// The tracker's integer n is the centre of pixel n; the session's is its left or top edge.
const QPointF kPixelCentre(0.5, 0.5);

} // namespace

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

void AutoTracking::watch(QWidget* window, QWidget* startButton) {
    if (!filtering_)
        qApp->installEventFilter(this);
    filtering_ = true;
    window_ = window;
    startButton_ = startButton;
}

StopReason AutoTracking::start(int32_t frame, QPointF place) {
    stop(StopReason::ByUser);
    StopReason refused = StopReason::NoPicture;
    try {
        refused = begin(frame, place);
    } catch (const std::exception&) {
        // The tracker could not take the pictures it was given.
    }
    if (refused != StopReason::None)
        release();
    return refused;
}

void AutoTracking::release() {
    if (hooks_.release)
        hooks_.release();
}

StopReason AutoTracking::begin(int32_t frame, QPointF place) {
    next_ = frame;
    // A picture the film cannot give (an error of the player or the decoder) is none.
    const auto pictureOf = [this](int32_t f) {
        try {
            hooks_.show(f);
            return hooks_.position() == f ? hooks_.filmPicture() : QImage();
        } catch (const std::exception&) {
            return QImage();
        }
    };
    // Oldest first, so the film decodes forwards; the tracker takes them newest first.
    std::vector<QImage> before;
    for (int32_t f = std::max(0, frame - 2); f < frame; ++f)
        if (QImage picture = pictureOf(f); !picture.isNull())
            before.insert(before.begin(), std::move(picture));
    const QImage startPicture = pictureOf(frame);
    if (startPicture.isNull())
        return StopReason::NoPicture;
    next_ = frame + 1;
    try {
        hooks_.show(next_);
    } catch (const std::exception&) {
        return StopReason::NoPicture;
    }
    if (hooks_.position() != next_)
        return next_ >= hooks_.length() ? StopReason::EndOfFilm : StopReason::NoPicture;
    const StopReason refused = tracker_.start(startPicture, frame, place - kPixelCentre, before);
    if (refused != StopReason::None)
        return refused;
    state_ = State::Running;
    timer_.start();
    return refused;
}

void AutoTracking::stop(StopReason reason) {
    if (state_ == State::Idle)
        return;
    const bool wasAsking = state_ == State::Asking;
    state_ = State::Idle;
    timer_.stop();
    doubtfulPicture_ = QImage();
    if (wasAsking)
        emit questionEnded();
    release();
    // Whatever ends a run while it records its own point (an error box) ends it as a failure.
    emit finished(recording_ ? StopReason::Failed : reason, next_);
}

void AutoTracking::step() {
    if (state_ != State::Running)
        return;
    // A step runs from the event loop: nothing it raises may leave it.
    try {
        search();
    } catch (const std::exception&) {
        recording_ = false;
        stop(StopReason::NoPicture);
    }
}

void AutoTracking::search() {
    const int32_t frame = hooks_.position();
    if (frame != next_) {
        // The film stayed on the picture recorded last: at the film's end, or it could not show
        // the next one. Anything else moved it elsewhere.
        if (frame == next_ - 1)
            stop(next_ >= hooks_.length() ? StopReason::EndOfFilm : StopReason::NoPicture);
        else
            stop(StopReason::ByUser);
        return;
    }
    const QImage picture = hooks_.filmPicture();
    if (picture.isNull()) {
        stop(StopReason::NoPicture);
        return;
    }
    const track::FoundPoint found = tracker_.find(picture, frame);
    switch (found.verdict) {
    case track::Verdict::Sure:
        recordAndGoOn(found.place, found.confidence, false);
        if (state_ == State::Running)
            tracker_.accept(picture, frame, found.place);
        break;
    case track::Verdict::Doubtful:
        state_ = State::Asking;
        doubtful_ = found;
        doubtfulPicture_ = picture;
        emit asked(frame, found.place + kPixelCentre);
        break;
    case track::Verdict::Lost:
        stop(found.stop);
        break;
    }
}

void AutoTracking::recordAndGoOn(const QPointF& place, double confidence, bool confirmed) {
    ++next_; // where the film moves after the point
    recording_ = true;
    const bool recorded = hooks_.record(place + kPixelCentre, confidence, confirmed);
    recording_ = false;
    if (!recorded) {
        --next_;
        stop(StopReason::Failed);
        return;
    }
    if (state_ == State::Running)
        timer_.start();
}

void AutoTracking::pointRecorded(int frame, QPointF place) {
    if (state_ != State::Asking || frame != next_)
        return;
    // The pupil pressed the right place: the film moves on after this, as after any press.
    const QImage picture = doubtfulPicture_;
    state_ = State::Running;
    doubtfulPicture_ = QImage();
    emit questionEnded();
    ++next_;
    tracker_.accept(picture, frame, place - kPixelCentre);
    timer_.start();
}

void AutoTracking::pictureShown() {
    if (state_ != State::Idle && hooks_.position() != next_)
        stop(StopReason::ByUser);
}

bool AutoTracking::inWatchedWindow(const QWidget* widget) const {
    for (const QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget())
        if (w == window_)
            return true;
    return false;
}

bool AutoTracking::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (state_ != State::Idle && watched == window_ &&
        (type == QEvent::Close || type == QEvent::WindowBlocked)) {
        stop(StopReason::ByUser);
        return false;
    }
    const bool key =
        type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((!key && !press) || !window_ || !widget || !inWatchedWindow(widget))
        return false;
    if (press) {
        if (state_ == State::Idle)
            return false;
        // The answer "here": the window records the press, and pointRecorded() goes on.
        if (state_ == State::Asking && hooks_.onVideo(widget))
            return false;
        stop(StopReason::ByUser);
        return widget == startButton_;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int code = keyEvent->key();
    if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
        code == Qt::Key_AltGr || code == Qt::Key_Meta)
        return false; // the start of a combination, not yet a key
    // Esc, A and Enter, which ended the run or answered, do nothing else: neither a shortcut (A
    // would start a run again) nor the key press the focus widget would get after the shortcut
    // was overridden.
    if (code == swallowed_) {
        if (type == QEvent::KeyRelease)
            swallowed_ = 0;
        return type == QEvent::KeyPress;
    }
    if (state_ == State::Idle || type == QEvent::KeyRelease)
        return false;
    const bool plain = (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    if (state_ == State::Asking && enter && plain) {
        swallowed_ = code;
        event->accept();
        const track::FoundPoint doubtful = doubtful_;
        const QImage picture = doubtfulPicture_;
        state_ = State::Running;
        doubtfulPicture_ = QImage();
        emit questionEnded();
        recordAndGoOn(doubtful.place, doubtful.confidence, true);
        if (state_ == State::Running)
            tracker_.accept(picture, doubtful.frame, doubtful.place);
        return true;
    }
    stop(StopReason::ByUser);
    if ((code == Qt::Key_Escape || code == Qt::Key_A) && plain) {
        swallowed_ = code;
        event->accept();
        return true;
    }
    return false;
}

QString AutoTracking::shortMessage(StopReason reason, int frame) {
    switch (reason) {
    case StopReason::None:
        return tr("Verfolgung läuft … (Esc: Halt)");
    case StopReason::WeakMatch:
        return tr("Halt: Körper auf Bild %1 nicht sicher erkannt.").arg(frame);
    case StopReason::LeavesPicture:
        return tr("Halt: Körper verlässt auf Bild %1 das Bild.").arg(frame);
    case StopReason::EndOfFilm:
        return tr("Halt: Ende des Films.");
    case StopReason::ByUser:
        return tr("Verfolgung angehalten.");
    case StopReason::Failed:
        return tr("Halt: Punkt nicht erfasst.");
    case StopReason::NoPicture:
        return tr("Halt: Bild %1 nicht lesbar.").arg(frame);
    }
    return {};
}

QString AutoTracking::message(StopReason reason, int frame) {
    const QString byHand = tr(" Bitte den nächsten Punkt von Hand anklicken; danach "
                              "kann die Verfolgung mit A weitergehen.");
    switch (reason) {
    case StopReason::None:
        return tr("Die automatische Verfolgung läuft. Esc, eine Taste oder ein "
                  "Mausklick hält sie an.");
    case StopReason::WeakMatch:
        return tr("Verfolgung angehalten: Auf Bild %1 ist der Körper nicht sicher "
                  "zu erkennen (verdeckt, zu schnell oder verändert).")
                   .arg(frame) +
               byHand;
    case StopReason::LeavesPicture:
        return tr("Verfolgung angehalten: Der Körper verlässt auf Bild %1 das Bild.").arg(frame) +
               byHand;
    case StopReason::EndOfFilm:
        return tr("Verfolgung beendet: Das Ende des Films ist erreicht.");
    case StopReason::ByUser:
        return tr("Verfolgung angehalten. Mit A geht sie vom letzten Punkt aus "
                  "weiter.");
    case StopReason::Failed:
        return tr("Verfolgung angehalten: Der gefundene Punkt konnte nicht "
                  "aufgezeichnet werden.");
    case StopReason::NoPicture:
        return tr("Verfolgung angehalten: Bild %1 des Films ließ sich nicht lesen.").arg(frame) +
               byHand;
    }
    return {};
}

QString AutoTracking::question(int frame) {
    return tr("Bild %1: Ist das der Körper? Enter = ja, Klick = richtige Stelle, Esc = Halt")
        .arg(frame);
}

} // namespace tavo
