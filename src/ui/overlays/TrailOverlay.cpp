#include "ui/overlays/TrailOverlay.h"

#include <QCoreApplication>
#include <QPainter>

namespace tavo {

TrailOverlay::TrailOverlay(QWidget* parent)
    : PanelCover(parent, QCoreApplication::translate("tavo::Overlays", "Spur der Messpunkte")) {}

void TrailOverlay::setMarks(std::vector<TrailMark> marks) {
    marks_ = std::move(marks);
    update();
}

void TrailOverlay::setCurrentFrame(int frame) {
    if (frame == currentFrame_)
        return;
    currentFrame_ = frame;
    update();
}

void TrailOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawTrail(painter, marks_, currentFrame_);
}

} // namespace tavo
