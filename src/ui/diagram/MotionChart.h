#pragma once

#include "core/PolynomialFit.h"

#include <QChartView>
#include <optional>
#include <vector>

class QLineSeries;
class QRubberBand;
class QScatterSeries;
class QValueAxis;

namespace tavo {

// One recorded coordinate over time: the clicked points (a click on one reports its frame), the
// point of the frame now shown, a fitted curve and, on request, the velocities on a second axis.
// A drag across the plot reports the range of t it covered.
class MotionChart : public QChartView {
    Q_OBJECT

public:
    struct Point {
        int frame = 0;
        double t = 0.0;
        double value = 0.0;
    };

    // `coordinate` is "x" or "y"; `fitName` names the fitted curve in the legend.
    MotionChart(const QString& coordinate, const QString& fitName, QWidget* parent = nullptr);

    void setPoints(const std::vector<Point>& points);
    // The curve is drawn over the range of t the fit was made on; no fit, no curve.
    void setFit(const std::optional<PolynomialFit>& fit);
    void setVelocities(const std::vector<TimedValue>& velocities);
    void setVelocitiesShown(bool shown);
    void setCurrentFrame(int frame);
    void setTimeRange(double first, double last);

    // Where a value pair lies in the view's viewport.
    QPoint viewportPosition(double t, double value);

signals:
    void pointClicked(int frame);
    void rangeDragged(double firstT, double lastT);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportClick(const QPointF& value);
    void updateValueRange();
    void updateVelocityRange();
    void updateHighlight();
    double timeAt(const QPoint& viewportPosition);
    QRect plotAreaInViewport();

    QValueAxis* timeAxis_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
    QValueAxis* velocityAxis_ = nullptr;
    QLineSeries* velocitySeries_ = nullptr;
    QLineSeries* fitSeries_ = nullptr;
    QScatterSeries* highlightSeries_ = nullptr;
    QScatterSeries* pointSeries_ = nullptr;
    QRubberBand* band_ = nullptr;

    std::vector<Point> points_;
    std::vector<TimedValue> velocities_;
    int currentFrame_ = -1;
    QPoint pressPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace tavo
