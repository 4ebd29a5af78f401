#include "ui/overlays/AxesOverlay.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtMath>

namespace tavo {

namespace {

// A red line with a white edge through `through` along `direction`, across the whole widget,
// named at its positive end.
void drawAxis(QPainter& painter, const QRectF& area, QPointF through, QPointF direction,
              const QString& name) {
    const double reach = std::hypot(area.width(), area.height()) * 2;
    const QPointF from = through - direction * reach;
    const QPointF to = through + direction * reach;
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(from, to);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(from, to);
    // The name stands where the positive half leaves the picture, pulled back inside.
    QPointF end = through;
    const double step = 4;
    while (area.adjusted(16, 16, -16, -16).contains(end + direction * step))
        end += direction * step;
    painter.drawText(QRectF(end.x() - 8, end.y() - 8, 16, 16), Qt::AlignCenter, name);
}

} // namespace

AxesOverlay::AxesOverlay(QWidget* parent)
    : PanelCover(parent, QCoreApplication::translate("tavo::Overlays", "Gedrehte Achsen")) {}

void AxesOverlay::setAxes(QPointF xAxisMark, QPointF yAxisMark, double degrees) {
    xAxisMark_ = xAxisMark;
    yAxisMark_ = yAxisMark;
    degrees_ = degrees;
    update();
}

void AxesOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radians = qDegreesToRadians(degrees_);
    // On the screen y grows downwards.
    const QPointF alongX(std::cos(radians), -std::sin(radians));
    const QPointF alongY(-std::sin(radians), -std::cos(radians));
    drawAxis(painter, rect(), xAxisMark_, alongX, QStringLiteral("x"));
    drawAxis(painter, rect(), yAxisMark_, alongY, QStringLiteral("y"));
}

} // namespace tavo
