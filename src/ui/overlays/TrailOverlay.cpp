#include "ui/overlays/TrailOverlay.h"

#include <QEvent>
#include <QPainter>

namespace tavo {

TrailOverlay::TrailOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Spur der Messpunkte"));
}

void TrailOverlay::cover(QWidget* panel) {
    if (panel_)
        panel_->removeEventFilter(this);
    panel_ = panel;
    if (panel_)
        panel_->installEventFilter(this);
    followPanel();
}

void TrailOverlay::followPanel() {
    if (!panel_ || !parentWidget())
        return;
    const QPoint origin = panel_ == parentWidget()
                              ? QPoint(0, 0)
                              : parentWidget()->mapFromGlobal(panel_->mapToGlobal(QPoint(0, 0)));
    setGeometry(QRect(origin, panel_->size()));
}

bool TrailOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followPanel();
    return QWidget::eventFilter(watched, event);
}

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
