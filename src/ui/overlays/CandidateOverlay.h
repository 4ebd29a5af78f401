#pragma once

#include "ui/overlays/PanelCover.h"

#include <QPointF>
#include <optional>

namespace tavo {

// The place automatic tracking is not sure of, marked over the video while the pupil is asked
// about it: a ring around it that leaves the body itself in sight.
class CandidateOverlay : public PanelCover {
    Q_OBJECT

public:
    explicit CandidateOverlay(QWidget* parent);

    // `place` in panel pixels (pixel n covers n .. n + 1); none clears the mark.
    void setCandidate(std::optional<QPointF> place);
    const std::optional<QPointF>& candidate() const { return candidate_; }

    // The ring's radius in panel pixels, beyond a body of the smallest size worth tracking.
    static constexpr double kRadius = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QPointF> candidate_;
};

} // namespace tavo
