/*
 * Holds the marks and the current picture's number, and repaints as little as a change allows.
 * Changes to one mark redraw its surroundings; a new list or another picture redraws the whole
 * layer.
 */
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

void TrailOverlay::appendMark(const TrailMark& mark) {
    marks_.push_back(mark);
    updateAround(mark);
}

void TrailOverlay::removeLastMark() {
    if (marks_.empty())
        return;
    // update() only schedules painting, so the place is read while the mark still exists and is
    // painted after it has gone.
    updateAround(marks_.back());
    marks_.pop_back();
}

void TrailOverlay::setMark(size_t index, const TrailMark& mark) {
    if (index >= marks_.size())
        return;
    // The mark may move, so both its old and its new place need repainting.
    updateAround(marks_[index]);
    marks_[index] = mark;
    updateAround(mark);
}

void TrailOverlay::updateAround(const TrailMark& mark) {
    // The frame of a highlighted mark is its largest drawing.
    update(trailMarkBounds(mark.pixel).adjusted(-1, -1, 1, 1));
}

void TrailOverlay::setCurrentFrame(int frame) {
    if (frame == currentFrame_)
        return;
    currentFrame_ = frame;
    // Frames may vanish and appear anywhere along the trail.
    update();
}

void TrailOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawTrail(painter, marks_, currentFrame_);
}

} // namespace tavo
