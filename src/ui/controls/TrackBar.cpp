#include "ui/controls/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <cstdint>

namespace tavo {
namespace {

// Gives the thumb its fixed length across the bar.
class ThumbStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SliderControlThickness)
            return TrackBar::ThumbLength;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

bool isScrollKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    auto* style = new ThumbStyle;
    style->setParent(this);
    setStyle(style);
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(TicksBelow);
    updateTicks();
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
        if (userDepth_ > 0)
            ++actions_;
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (userDepth_ == 0) {
            const QScopedValueRollback<bool> byProgram(byUser_, false);
            fire(1);
        }
    });
}

void TrackBar::SetPosition(int position) {
    setValue(position);
}

void TrackBar::SetMin(int min) {
    setMinimum(min);
    updateTicks();
}

void TrackBar::SetMax(int max) {
    setMaximum(max);
    updateTicks();
}

void TrackBar::SetFrequency(int frequency) {
    frequency_ = frequency;
    updateTicks();
}

void TrackBar::updateTicks() {
    const bool ticked = frequency_ > 0 && int64_t(maximum()) - minimum() <= MaxTickedRange;
    setTickPosition(ticked ? TicksBelow : NoTicks);
    setTickInterval(ticked ? frequency_ : 0);
}

void TrackBar::fire(int times) {
    for (int i = 0; i < times; ++i)
        emit changed();
}

template <typename Handler> void TrackBar::asUserNotification(Handler&& handler, int extra) {
    const int outerActions = actions_;
    actions_ = 0;
    ++userDepth_;
    handler();
    --userDepth_;
    const int fired = actions_ + extra;
    actions_ = outerActions;
    const QScopedValueRollback<bool> byUser(byUser_, true);
    fire(fired);
}

// Down and Page Down move toward the end of the film, Up and Page Up toward its start (a
// horizontal QSlider turns the page keys the other way).
void TrackBar::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Down:
            action = SliderSingleStepAdd;
            break;
        case Qt::Key_Up:
            action = SliderSingleStepSub;
            break;
        case Qt::Key_PageDown:
            action = SliderPageStepAdd;
            break;
        case Qt::Key_PageUp:
            action = SliderPageStepSub;
            break;
        default:
            break;
        }
    }
    if (action == SliderNoAction) {
        asUserNotification([&] { QSlider::keyPressEvent(event); });
        return;
    }
    event->accept();
    asUserNotification([&] { triggerAction(action); });
}

// Letting go of a scroll key ends the scroll: one more notification without a new value.
void TrackBar::keyReleaseEvent(QKeyEvent* event) {
    const bool ends = isScrollKey(event->key()) && !event->isAutoRepeat();
    asUserNotification([&] { QSlider::keyReleaseEvent(event); }, ends ? 1 : 0);
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    asUserNotification([&] {
        QSlider::mousePressEvent(event);
        interacting_ = isSliderDown() || repeatAction() != SliderNoAction;
    });
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    asUserNotification([&] { QSlider::mouseMoveEvent(event); });
}

// The release that ends a drag or a click beside the thumb is a notification of its own.
void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool ends = interacting_ && event->button() == Qt::LeftButton;
    if (ends)
        interacting_ = false;
    asUserNotification([&] { QSlider::mouseReleaseEvent(event); }, ends ? 1 : 0);
}

void TrackBar::wheelEvent(QWheelEvent* event) {
    asUserNotification([&] { QSlider::wheelEvent(event); });
}

// Holding the mouse beside the thumb repeats the page step from a timer.
void TrackBar::timerEvent(QTimerEvent* event) {
    asUserNotification([&] { QSlider::timerEvent(event); });
}

} // namespace tavo
