#pragma once

#include <QPoint>

class QCheckBox;
class QPushButton;
class QWidget;

namespace tavo {

// The set-up page's row for a pendulum's pivot: the button "Drehpunkt", after which a press on
// the video places the pivot, and a tick beside it that shows one is placed (set by the program
// only, like the calibration steps' ticks).
struct PivotControls {
    QPushButton* button = nullptr;
    QCheckBox* tick = nullptr;

    void showPlaced(bool placed);
};

// Both controls on `page`, the row beginning at `topLeft` (page coordinates).
PivotControls makePivotControls(QWidget* page, QPoint topLeft);

} // namespace tavo
