#pragma once

#include <QSlider>

namespace tavo {

// The position slider: horizontal, 0..Max, arrow keys move 1, page keys and clicks beside the
// thumb move 2 (Down and Page Down toward the end), tick marks below every Frequency positions
// (none over a range of 10000).
//
// changed() fires once for every change the program makes to Position, Min or Max that moves the
// value (after clamping), and once for every scroll notification the user causes: each thumb
// movement while dragging, the release that ends a drag or a click, each arrow, page, Home or
// End key and its release, each wheel step. A user notification fires even when the value stays.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int position);
    int Min() const { return minimum(); }
    void SetMin(int min);
    int Max() const { return maximum(); }
    void SetMax(int max);
    int Frequency() const { return frequency_; }
    void SetFrequency(int frequency);

    // Largest range that still gets automatic tick marks.
    // True while changed() tells of a notification the user caused, not of a change the
    // program made.
    bool ByUser() const { return byUser_; }

    static constexpr int MaxTickedRange = 10000;
    static constexpr int ThumbLength = 20;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs one of the base class's event handlers and then emits changed() once for each scroll
    // action it triggered (plus `extra` more), instead of once per value change.
    template <typename Handler> void asUserNotification(Handler&& handler, int extra = 0);
    void fire(int times);
    void updateTicks();

    int frequency_ = 1;
    int userDepth_ = 0;        // > 0 while a user event is being handled
    int actions_ = 0;          // scroll actions triggered by that event
    bool interacting_ = false; // a drag or a click on the bar is in progress
    bool byUser_ = false;      // changed() is being emitted for the user
};

} // namespace tavo
