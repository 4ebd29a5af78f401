#include "ui/controls/VideoPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tavo {

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QCoreApplication::translate("tavo::VideoPanel", "Video"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPanel::ShowPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void VideoPanel::setShownSize(QSize size) {
    if (shownSize_ == size)
        return;
    shownSize_ = size;
    update();
}

void VideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (picture_.isNull())
        return;
    const QSize shown = shownSize();
    if (shown == picture_.size()) {
        painter.drawImage(QPoint(0, 0), picture_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
}

void VideoPanel::mousePressEvent(QMouseEvent* event) {
    reportPress(event);
}

// Qt turns the second press of a double click into this event; it is a press like any other.
void VideoPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    reportPress(event);
}

void VideoPanel::reportPress(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace tavo
