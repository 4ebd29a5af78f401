#include "ui/overlays/Magnifier.h"

#include "ui/overlays/MagnifierDrawing.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavo {

Magnifier::Magnifier(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Lupe"));
    resize(kMagnifierSide, kMagnifierSide);
    hide();
}

void Magnifier::watch(QWidget* panel) {
    if (panel_)
        panel_->removeEventFilter(this);
    panel_ = panel;
    cursorOnPanel_ = false;
    if (panel_) {
        panel_->setMouseTracking(true);
        panel_->installEventFilter(this);
    }
    refresh();
}

void Magnifier::setFilmPicture(const QImage& film, const QSize& shownSize) {
    film_ = film;
    shownSize_ = shownSize;
    refresh();
}

void Magnifier::setActive(bool active) {
    active_ = active;
    refresh();
}

void Magnifier::showFor(const QPoint& cursor) {
    cursor_ = cursor;
    cursorOnPanel_ = true;
    refresh();
}

bool Magnifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_) {
        switch (event->type()) {
        case QEvent::MouseMove:
            showFor(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            cursorOnPanel_ = false;
            refresh();
            break;
        case QEvent::Resize:
        case QEvent::Move:
            refresh();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Magnifier::refresh() {
    const bool wanted = active_ && cursorOnPanel_ && panel_ && parentWidget() && !film_.isNull();
    const QRect place = wanted ? placeMagnifier(panel_->size(), cursor_) : QRect();
    if (place.isNull()) {
        hide();
        return;
    }
    filmCentre_ = filmPixelUnder(cursor_, shownSize_, film_.size());
    const QPoint panelOrigin =
        panel_ == parentWidget() ? QPoint(0, 0)
                                 : parentWidget()->mapFromGlobal(panel_->mapToGlobal(QPoint(0, 0)));
    setGeometry(place.translated(panelOrigin));
    show();
    raise();
    update();
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawMagnifier(painter, QPoint(0, 0), film_, filmCentre_);
}

} // namespace tavo
