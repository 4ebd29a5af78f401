/*
 * Paints the current picture at the panel's origin and turns mouse presses into the mouseDown
 * signal in panel pixels. Exact pictures and previews share picture_; the flag preview_ decides
 * whether the badge is painted on top and is also told through the accessible description.
 */
#include "ui/controls/VideoPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tavo {

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QCoreApplication::translate("tavo::VideoPanel", "Video"));
    // Qt no longer erases the background before painting, so paintEvent() has to fill the whole
    // panel itself; otherwise remains of a larger earlier picture would stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPanel::ShowPicture(const QImage& picture) {
    picture_ = picture;
    // The description changes only when switching between preview and exact picture, not for each
    // of the many pictures of a drag.
    if (preview_) {
        preview_ = false;
        setAccessibleDescription(QString());
    }
    update();
}

void VideoPanel::ShowPreview(const QImage& picture) {
    picture_ = picture;
    if (!preview_) {
        preview_ = true;
        setAccessibleDescription(previewText());
    }
    update();
}

QString VideoPanel::previewText() {
    //: Mark on a picture shown while the slider is dragged, until the exact one is decoded.
    return QCoreApplication::translate("tavo::VideoPanel", "Vorschau");
}

void VideoPanel::paintPreviewBadge(QPainter& painter) {
    const QString text = previewText();
    const QFontMetrics metrics(font());
    // The text gets 4 px of room at each side and 2 px above and below.
    const QRect badge(4, 4, metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    painter.fillRect(badge, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, text);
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
    // Drawing at the picture's own size needs no scaling, so the pixels stay exact and the
    // smoothing is spared.
    if (shown == picture_.size()) {
        painter.drawImage(QPoint(0, 0), picture_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
    }
    if (preview_)
        paintPreviewBadge(painter);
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
