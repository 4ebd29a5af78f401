#pragma once

#include "ui/overlays/PanelCover.h"

#include <QPointF>

namespace tavo {

// The turned coordinate system over the video: the X axis through the X-axis mark at the
// system's angle, the Y axis across it through the Y-axis mark, each labelled at its positive
// end. Panel pixels; the upright axes are the markers' job.
class AxesOverlay : public PanelCover {
    Q_OBJECT

public:
    explicit AxesOverlay(QWidget* parent);

    // `degrees` counter-clockwise from the picture's horizontal.
    void setAxes(QPointF xAxisMark, QPointF yAxisMark, double degrees);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF xAxisMark_;
    QPointF yAxisMark_;
    double degrees_ = 0;
};

} // namespace tavo
