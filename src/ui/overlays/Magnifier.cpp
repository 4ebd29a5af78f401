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

void Magnifier::setFilm(PixelSource pixels, const QSize& filmSize, const QSize& shownSize) {
    pixelsOf_ = std::move(pixels);
    filmSize_ = filmSize;
    shownSize_ = shownSize;
    pictureChanged();
}

void Magnifier::pictureChanged() {
    pixelsArea_ = QRect();
    refresh();
}

void Magnifier::setFilmPicture(const QImage& film, const QSize& shownSize) {
    setFilm(
        [film](const QRect& area) {
            const QRect inside = area & film.rect();
            QImage piece = film.copy(inside);
            piece.setOffset(inside.topLeft());
            return piece;
        },
        film.size(), shownSize);
}

void Magnifier::setActive(bool active) {
    if (active == active_)
        return; // the window asks after every handler; moves and pictures refresh on their own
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
    const bool wanted = active_ && cursorOnPanel_ && panel_ && parentWidget() && pixelsOf_ &&
                        !filmSize_.isEmpty() && !shownSize_.isEmpty();
    const QRect place = wanted ? placeMagnifier(panel_->size(), cursor_) : QRect();
    if (place.isNull()) {
        hide();
        return;
    }
    filmCentre_ = filmPixelUnder(cursor_, shownSize_, filmSize_);
    const QRect area = magnifierArea(filmCentre_);
    if (area != pixelsArea_) {
        pixels_ = pixelsOf_(area);
        pixelsArea_ = area;
    }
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
    drawMagnifier(painter, QPoint(0, 0), pixels_, filmCentre_);
}

} // namespace tavo
