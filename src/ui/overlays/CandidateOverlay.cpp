#include "ui/overlays/CandidateOverlay.h"

#include <QCoreApplication>
#include <QPainter>

namespace tavo {

CandidateOverlay::CandidateOverlay(QWidget* parent)
    : PanelCover(parent, QCoreApplication::translate("tavo::Overlays", "Gefundene Stelle")) {}

void CandidateOverlay::setCandidate(std::optional<QPointF> place) {
    candidate_ = place;
    update();
}

// A yellow ring inside a dark one stays visible on light and dark pictures alike, and differs
// from the trail's magenta crosses.
void CandidateOverlay::paintEvent(QPaintEvent*) {
    if (!candidate_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 4));
    painter.drawEllipse(*candidate_, kRadius, kRadius);
    painter.setPen(QPen(QColor(255, 230, 0), 2));
    painter.drawEllipse(*candidate_, kRadius, kRadius);
}

} // namespace tavo
