#pragma once

#include "ui/overlays/PanelCover.h"
#include "ui/overlays/TrailDrawing.h"

#include <vector>

namespace tavo {

// The recorded points drawn over the video as small crosses, the marks of the picture now shown
// highlighted. It lies over the whole video panel, paints nothing but the marks and lets every
// mouse press through to whatever lies below it.
class TrailOverlay : public PanelCover {
    Q_OBJECT

public:
    explicit TrailOverlay(QWidget* parent);

    void setMarks(std::vector<TrailMark> marks);
    // One mark more, the last one less, or one mark changed: only its place is drawn anew.
    void appendMark(const TrailMark& mark);
    void removeLastMark();
    void setMark(size_t index, const TrailMark& mark);
    const std::vector<TrailMark>& marks() const { return marks_; }
    void setCurrentFrame(int frame);
    int currentFrame() const { return currentFrame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAround(const TrailMark& mark);

    std::vector<TrailMark> marks_;
    int currentFrame_ = -1;
};

} // namespace tavo
