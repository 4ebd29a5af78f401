#include "ui/overlays/PivotOverlay.h"

#include <QCoreApplication>
#include <QPainter>

namespace tavo {

PivotOverlay::PivotOverlay(QWidget* parent)
    : PanelCover(parent, QCoreApplication::translate("tavo::Overlays", "Drehpunkt-Marke")) {}

void PivotOverlay::setPivot(std::optional<QPointF> place, QPointF filmPixelsPerPanelPixel) {
    std::optional<QPointF> shown;
    // A film place stands on the panel at its coordinates over the film pixels per panel pixel.
    if (place && filmPixelsPerPanelPixel.x() > 0 && filmPixelsPerPanelPixel.y() > 0)
        shown = QPointF(place->x() / filmPixelsPerPanelPixel.x(),
                        place->y() / filmPixelsPerPanelPixel.y());
    if (shown == shownAt_)
        return;
    shownAt_ = shown;
    update();
}

void PivotOverlay::paintEvent(QPaintEvent*) {
    if (!shownAt_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = *shownAt_;
    const double r = 5, arm = 8;
    // Red on a white edge, as the other marks, so it shows on dark and light pictures.
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 3.0}, {QColor(Qt::red), 1.0}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, r, r);
        painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }
}

} // namespace tavo
