/*
 * Turns button presses, keys and calls into commands for the film device, and the device's signals
 * back into pictures, button states and signals of its own. Seeks and steps go through move(),
 * which raises when their picture cannot be read; one that fails later arrives in showPicture()
 * and is reported through the guard. Actions that need the exact picture wait in held_, which
 * showPicture() works off and Open() and Close() discard. Button actions run through the guard
 * too, or with a TavoError dropped when none is set.
 */
#include "ui/controls/MediaPlayer.h"

#include "core/Errors.h"
#include "film/FilmMessages.h"
#include "ui/controls/FilmOpenProgress.h"
#include "ui/controls/VideoPanel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace tavo {

// One button of the bar: a raised panel with a symbol, greyed while disabled. The bar keeps the
// keyboard focus and draws its focus mark on the button it points at.
class MediaBarButton : public QAbstractButton {
public:
    MediaBarButton(TMediaPlayer* bar, MediaButton which, const QString& name)
        : QAbstractButton(bar), bar_(bar), which_(which) {
        setAccessibleName(name);
        setToolTip(name);
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
        // pressed comes before clicked, so the bar already has the focus and points at this button
        // when the action runs.
        connect(this, &QAbstractButton::pressed, bar, [bar, which] {
            bar->focused_ = which;
            bar->setFocus(Qt::MouseFocusReason);
            bar->repaintButtons();
        });
        connect(this, &QAbstractButton::clicked, bar, [bar, which] { bar->activate(which); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

        // The colour group is chosen by the enabled state alone, so the symbol does not change
        // colour when the window becomes inactive.
        const QColor ink = isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                                       : palette().color(QPalette::Disabled, QPalette::ButtonText);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // While the button is down the symbol moves one pixel right and down, as if pushed in with
        // the panel.
        const QPointF c = QRectF(rect()).center() + (isDown() ? QPointF(1, 1) : QPointF());
        switch (which_) {
        case MediaButton::Play: {
            QPainterPath triangle;
            triangle.moveTo(c + QPointF(-4, -6));
            triangle.lineTo(c + QPointF(5, 0));
            triangle.lineTo(c + QPointF(-4, 6));
            triangle.closeSubpath();
            painter.drawPath(triangle);
            break;
        }
        case MediaButton::Pause:
            painter.drawRect(QRectF(c + QPointF(-5, -6), QSizeF(3.5, 12)));
            painter.drawRect(QRectF(c + QPointF(1.5, -6), QSizeF(3.5, 12)));
            break;
        case MediaButton::Stop:
            painter.drawRect(QRectF(c + QPointF(-5, -5), QSizeF(10, 10)));
            break;
        }
        if (bar_->hasFocus() && bar_->focused_ == which_) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(3, 3, -3, -3);
            // Without smoothing the thin focus frame stays sharp on whole pixels.
            painter.setRenderHint(QPainter::Antialiasing, false);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    TMediaPlayer* bar_;
    MediaButton which_;
};

TMediaPlayer::TMediaPlayer(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    //: Buttons of the film player.
    buttons_ = {new MediaBarButton(this, MediaButton::Play,
                                   QCoreApplication::translate("tavo::TMediaPlayer", "Abspielen")),
                new MediaBarButton(this, MediaButton::Pause,
                                   QCoreApplication::translate("tavo::TMediaPlayer", "Pause")),
                new MediaBarButton(this, MediaButton::Stop,
                                   QCoreApplication::translate("tavo::TMediaPlayer", "Stopp"))};
    resize(BarWidth, BarHeight);
    new FilmOpenProgress(device_, this); // a child: shown by the device's signals
    device_.setPatience(DefaultPatience);
    connect(&device_, &FilmDevice::pictureChanged, this, &TMediaPlayer::showPicture);
    connect(&device_, &FilmDevice::previewChanged, this, [this](const QImage& picture) {
        // display_ is a QPointer and turns null when the panel is deleted, so it is tested at each
        // use.
        if (display_)
            display_->ShowPreview(picture);
        emit previewShown();
    });
    connect(&device_, &FilmDevice::filmPixelsReady, this, &TMediaPlayer::filmPixelsReady);
    connect(&device_, &FilmDevice::playbackEnded, this, &TMediaPlayer::deviceNotified);
}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::showPicture(const QImage& picture) {
    if (display_)
        display_->ShowPicture(picture);
    emit pictureShown();
    // While move() runs, moving_ keeps the failure from being told twice: move() itself raises it
    // to its caller. A picture that comes later has no caller left, so it goes through the guard.
    if (!moving_ && device_.isOpen() && device_.error() == FilmDevice::DecodeFailed) {
        // Copied into the report, so the message names this frame even if the film moves on
        // meanwhile.
        const int32_t frame = Position();
        const auto report = [frame] {
            throw EMCIDeviceError(filmmessages::pictureUnreadable(frame));
        };
        if (guard_)
            guard_(report);
    }
    // Held actions come last, when the panel has the picture and the receivers of pictureShown
    // have heard of it.
    runHeld();
}

void TMediaPlayer::WhenShown(std::function<void()> action) {
    if (!Pending()) {
        // Run directly and not through the guard, so what it throws reaches the caller.
        action();
        return;
    }
    held_.push_back(std::move(action));
    // A preview with no move under way (a drag that ended without a release) gets its exact
    // picture now, so that what is held does not wait forever.
    if (!device_.pending())
        move([this] { device_.seek(Position()); });
}

void TMediaPlayer::runHeld() {
    if (runningHeld_)
        return; // the loop below goes on once the action that showed a picture returns
    runningHeld_ = true;
    // Pending() is asked again before each action, because an action may move the film itself; the
    // rest then waits for the next showPicture().
    while (!held_.empty() && !Pending()) {
        // Taken out of the queue before it runs, since the action may call Open() or Close(),
        // which clear held_, or add actions of its own.
        std::function<void()> action = std::move(held_.front());
        held_.pop_front();
        if (guard_) {
            guard_(action);
        } else {
            try {
                action();
            } catch (const TavoError&) {
            }
        }
    }
    runningHeld_ = false;
}

void TMediaPlayer::WaitShown() {
    if (device_.isOpen())
        device_.waitShown();
}

void TMediaPlayer::Preview(int32_t position) {
    device_.preview(position);
}

void TMediaPlayer::move(const std::function<void()>& command) {
    moving_ = true;
    try {
        command();
    } catch (...) {
        // Left set, the flag would make showPicture() keep silent about every later picture that
        // cannot be read.
        moving_ = false;
        throw;
    }
    moving_ = false;
    raiseIfUnreadable();
}

void TMediaPlayer::Open() {
    // Dropped before the device changes films: they were meant for the old film, and a picture
    // change during the open would otherwise run them.
    held_.clear();
    // Disabled before the open, so that they stay so if it raises; openPath_ and Frames then keep
    // their former values.
    setButtons(false, false, false);
    const QString path = FileName.isEmpty() ? FileName : QFileInfo(FileName).absoluteFilePath();
    const QSize panel = display_ ? display_->size() : QSize();
    // A panel with no width or no height counts as no panel: 0 by 200 is passed on as QSize().
    device_.open(path, panel.isEmpty() ? QSize() : panel);
    openPath_ = path;
    // Integer division, so 95 frames give 9. It overwrites a value set before, so a caller wanting
    // another step sets Frames after Open().
    Frames = device_.length() / 10;
    setButtons(device_.canPlay(), false, false);
}

void TMediaPlayer::Close() {
    // Cleared first, because closing shows a null picture and showPicture() would then run the
    // held actions without a film.
    held_.clear();
    device_.close();
    setButtons(false, false, false);
}

int32_t TMediaPlayer::ShownPosition() const {
    // Judged by the picture itself and not by error(), which tells only of the last command.
    if (device_.isOpen() && device_.picture().isNull())
        throw EMCIDeviceError(filmmessages::pictureUnreadable(Position()));
    return Position();
}

// A picture that cannot be read is not passed over in silence: the user is told which it is.
// The end of the film is no failure.
void TMediaPlayer::raiseIfUnreadable() const {
    if (device_.error() == FilmDevice::DecodeFailed)
        throw EMCIDeviceError(filmmessages::pictureUnreadable(Position()));
}

void TMediaPlayer::SetPosition(int32_t position) {
    move([&] { device_.seek(position); });
}

void TMediaPlayer::Step() {
    move([&] { device_.step(Frames); });
}

void TMediaPlayer::Back() {
    move([&] { device_.step(-Frames); });
}

void TMediaPlayer::Play() {
    device_.play();
}

void TMediaPlayer::Pause() {
    if (device_.mode() == FilmDevice::Mode::Paused)
        device_.resume();
    else
        device_.pause(); // holds a playback; any other mode does nothing
}

void TMediaPlayer::Stop() {
    device_.stop();
}

void TMediaPlayer::SetDisplay(VideoPanel* display) {
    display_ = display;
    // A new panel gets the current picture at once instead of staying empty until the next change.
    if (display_)
        display_->ShowPicture(device_.picture());
}

void TMediaPlayer::setButtons(bool play, bool pause, bool stop) {
    button(MediaButton::Play)->setEnabled(play);
    button(MediaButton::Pause)->setEnabled(pause);
    button(MediaButton::Stop)->setEnabled(stop);
}

void TMediaPlayer::activate(MediaButton which) {
    const auto run = [this, which] {
        bool doDefault = true;
        // Emitted inside the guarded call, ahead of the action, so both are covered by the same
        // error handling.
        emit clicked(which, doDefault);
        if (doDefault)
            runAction(which);
    };
    if (guard_) {
        guard_(run);
        return;
    }
    // Without a guard an error must still not leave through Qt's event handling.
    try {
        run();
    } catch (const TavoError&) {
    }
}

// A button's own action; its buttons change only when the command succeeded on an open film.
void TMediaPlayer::runAction(MediaButton which) {
    switch (which) {
    case MediaButton::Play:
        Play();
        if (IsOpen() && Error() == 0)
            setButtons(false, true, true);
        break;
    case MediaButton::Pause:
        Pause();
        // Only Play changes. Pause and Stop stay as they are, so a second press of Pause can let
        // the playback go on.
        if (IsOpen() && Error() == 0)
            button(MediaButton::Play)->setEnabled(device_.canPlay());
        break;
    case MediaButton::Stop:
        Stop();
        if (IsOpen() && Error() == 0)
            setButtons(device_.canPlay(), false, false);
        break;
    }
}

void TMediaPlayer::deviceNotified() {
    // The state is asked anew: if the film is closed or no longer stopped by now, the buttons are
    // left alone.
    if (device_.isOpen() && device_.mode() == FilmDevice::Mode::Stopped)
        setButtons(device_.canPlay(), false, false);
    emit notified();
}

void TMediaPlayer::repaintButtons() {
    for (auto* b : buttons_)
        b->update();
}

void TMediaPlayer::keyPressEvent(QKeyEvent* event) {
    // The values of MediaButton run 0, 1, 2 in the order of the buttons on the bar; the arrow keys
    // and buttons_ both rely on that.
    const int index = int(focused_);
    switch (event->key()) {
    case Qt::Key_Space:
        // A held key sends repeats; only its first press activates the button.
        if (!event->isAutoRepeat())
            activate(focused_);
        break;
    case Qt::Key_Left:
        // Stops at the end instead of wrapping round: Left on Play stays on Play, as Right on Stop
        // stays on Stop.
        focused_ = MediaButton(std::max(0, index - 1));
        repaintButtons();
        break;
    case Qt::Key_Right:
        focused_ = MediaButton(std::min(2, index + 1));
        repaintButtons();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TMediaPlayer::resizeEvent(QResizeEvent*) {
    const int w = width() / 3;
    for (int i = 0; i < 3; ++i) {
        const int left = i * w;
        // The last button takes what the division leaves over: at a width of 85 the first two are
        // 28 wide and the third, from 56 on, is 29.
        buttons_[i]->setGeometry(left, 0, i == 2 ? width() - left : w, height());
    }
}

void TMediaPlayer::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus mark is painted by the buttons, which do not get the bar's focus events, so the
    // bar has to ask them to repaint.
    repaintButtons();
}

void TMediaPlayer::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    repaintButtons();
}

} // namespace tavo
