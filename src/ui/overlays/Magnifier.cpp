/*
 * Shows an enlarged piece of the film around the cursor while it is over the watched panel. Mouse
 * events of the panel, new pictures, the on/off switch and nudges change the state and then end in
 * refresh(), which decides whether to show, works out the film pixel at the centre and fetches
 * pixels. Painting only draws what refresh() stored, and aimedFilmPixel() returns that same
 * centre, so a press hits what the cross hair shows.
 */
#include "ui/overlays/Magnifier.h"

#include "ui/overlays/MagnifierDrawing.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tavo {

Magnifier::Magnifier(QWidget* parent) : QWidget(parent) {
    // Moves over the magnifier must still reach the panel beneath it, or the cursor would count as
    // having left.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QCoreApplication::translate("tavo::Overlays", "Lupe"));
    resize(kMagnifierSide, kMagnifierSide);
    hide();
}

void Magnifier::watch(QWidget* panel) {
    if (panel_)
        panel_->removeEventFilter(this);
    panel_ = panel;
    cursorOnPanel_ = false;
    if (panel_) {
        // Without mouse tracking Qt reports moves only while a button is held down.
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
    // An empty area never matches the next one, so the pixels are fetched anew even when the cross
    // hair stays put.
    pixelsArea_ = QRect();
    refresh();
}

void Magnifier::setFilmPicture(const QImage& film, const QSize& shownSize) {
    setFilm(
        [film](const QRect& area) {
            const QRect inside = area & film.rect();
            QImage piece = film.copy(inside);
            // The piece is cut at the film's edges; its offset records where in the film it
            // starts.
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
    if (cursor != cursor_)
        nudge_ = QPoint(); // the cross hair goes back to the pixel under the cursor
    cursor_ = cursor;
    cursorOnPanel_ = true;
    refresh();
}

bool Magnifier::nudge(const QPoint& filmPixels) {
    if (!isVisible())
        return false;
    // Within the panel pixel under the cursor and its neighbours: a press stays where it aims.
    const QPoint reach(std::max(2, filmSize_.width() / std::max(1, shownSize_.width()) + 1),
                       std::max(2, filmSize_.height() / std::max(1, shownSize_.height()) + 1));
    const QPoint wanted = nudge_ + filmPixels;
    nudge_ = QPoint(std::clamp(wanted.x(), -reach.x(), reach.x()),
                    std::clamp(wanted.y(), -reach.y(), reach.y()));
    refresh();
    return true;
}

// Gives a pixel only after a nudge and for a press exactly at the last cursor position; otherwise
// the caller gets none.
std::optional<QPoint> Magnifier::aimedFilmPixel(const QPoint& press) const {
    if (!isVisible() || nudge_.isNull() || press != cursor_)
        return std::nullopt;
    return filmCentre_;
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
    // The event is passed on, so the panel still handles its own moves and presses.
    return QWidget::eventFilter(watched, event);
}

void Magnifier::refresh() {
    const bool wanted = active_ && cursorOnPanel_ && panel_ && parentWidget() && pixelsOf_ &&
                        !filmSize_.isEmpty() && !shownSize_.isEmpty();
    const QRect place = wanted ? placeMagnifier(panel_->size(), cursor_) : QRect();
    if (place.isNull()) {
        nudge_ = QPoint(); // a moved cross hair serves one aim only
        hide();
        return;
    }
    const QPoint under = filmPixelUnder(cursor_, shownSize_, filmSize_);
    // Near the film's border the nudge may point outside; the centre stays on the last row or
    // column.
    filmCentre_ = QPoint(std::clamp(under.x() + nudge_.x(), 0, filmSize_.width() - 1),
                         std::clamp(under.y() + nudge_.y(), 0, filmSize_.height() - 1));
    const QRect area = magnifierArea(filmCentre_);
    if (area != pixelsArea_) {
        pixels_ = pixelsOf_(area);
        pixelsArea_ = area;
    }
    // The geometry counts from the parent, so a panel that is not the parent has its origin
    // converted through global coordinates.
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
