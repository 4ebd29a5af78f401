/*
 * Pairs a left press with the release that follows it, remembered in pressed_, and emits clicked
 * only after that flag has been cleared.
 */
#include "ui/controls/ClickableLabel.h"

#include <QMouseEvent>

namespace tavo {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tavo
