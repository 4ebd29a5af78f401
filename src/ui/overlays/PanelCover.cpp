/*
 * Keeps a widget lying over another one by filtering that panel's events and copying its geometry
 * on each resize or move. cover() sets the panel and places the layer at once.
 */
#include "ui/overlays/PanelCover.h"

#include <QEvent>

namespace tavo {

PanelCover::PanelCover(QWidget* parent, const QString& accessibleName) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(accessibleName);
}

void PanelCover::cover(QWidget* panel) {
    // Without this the layer would go on receiving the former panel's events.
    if (panel_)
        panel_->removeEventFilter(this);
    panel_ = panel;
    if (panel_)
        panel_->installEventFilter(this);
    followPanel();
}

void PanelCover::followPanel() {
    // With no panel the layer keeps its last geometry.
    if (!panel_ || !parentWidget())
        return;
    // setGeometry counts from the parent's corner, so a panel that is the parent itself starts at
    // zero.
    const QPoint origin = panel_ == parentWidget()
                              ? QPoint(0, 0)
                              : parentWidget()->mapFromGlobal(panel_->mapToGlobal(QPoint(0, 0)));
    setGeometry(QRect(origin, panel_->size()));
}

bool PanelCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followPanel();
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo
