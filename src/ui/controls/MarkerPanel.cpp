/*
 * Paints the calibration markers: a bevelled panel and, as its child, a white rectangle with a red
 * edge. Both set WA_OpaquePaintEvent, so Qt does not erase the background first and each
 * paintEvent must cover its whole rectangle.
 */
#include "ui/controls/MarkerPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavo {

RectShape::RectShape(QWidget* parent, const QSize& size) : QWidget(parent) {
    setGeometry(QRect(QPoint(0, 0), size));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::red);
    // An inside exists only from three pixels each way: 3 by 3 leaves one white pixel, while 2 by
    // 10 stays red throughout.
    if (width() > 2 && height() > 2)
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
}

MarkerPanel::MarkerPanel(QWidget* parent, const QRect& geometry, const QSize& shapeSize)
    : QWidget(parent) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
    shape_ = new RectShape(this, shapeSize);
}

void MarkerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    // Light edge on top and left, then the shadow on bottom and right; on a panel one pixel
    // thin the shadow is drawn last and wins.
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
}

void MarkerPanel::mousePressEvent(QMouseEvent* event) {
    // QWidget's own handler would ignore the press, and Qt would then pass it on to the parent.
    event->accept();
}

void MarkerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace tavo
