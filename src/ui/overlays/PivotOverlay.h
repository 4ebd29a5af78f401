#pragma once

#include "ui/overlays/PanelCover.h"

#include <QPointF>
#include <optional>

namespace tavo {

// The pendulum's pivot over the video: a small ring with a cross at its film place, drawn at
// the scale the film is shown at, so it stays on the same spot of the picture whatever the
// window's size. Nothing while no pivot is placed.
class PivotOverlay : public PanelCover {
    Q_OBJECT

public:
    explicit PivotOverlay(QWidget* parent);

    // `place` in film pixels; `filmPixelsPerPanelPixel` as the film is shown now.
    void setPivot(std::optional<QPointF> place, QPointF filmPixelsPerPanelPixel);
    // Where the mark's centre is drawn, in panel pixels; none while there is no pivot.
    std::optional<QPointF> shownAt() const { return shownAt_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QPointF> shownAt_;
};

} // namespace tavo
