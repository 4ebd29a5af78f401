#pragma once

#include <QWidget>

namespace tavo {

// A rectangle drawn with a one-pixel red pen and filled in white.
class RectShape : public QWidget {
    Q_OBJECT

public:
    RectShape(QWidget* parent, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A calibration marker laid over the video: a button-face panel with a raised one-pixel bevel
// that holds one RectShape at its top-left corner. The panel clips its shape, so a line marker
// thinner than its shape shows the shape's red border over the bevel's grey. A press on the
// marker stays with it and never reaches the controls below.
class MarkerPanel : public QWidget {
    Q_OBJECT

public:
    MarkerPanel(QWidget* parent, const QRect& geometry, const QSize& shapeSize);

    RectShape* shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    RectShape* shape_;
};

} // namespace tavo
