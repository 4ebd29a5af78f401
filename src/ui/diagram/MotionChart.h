#pragma once

#include "core/PolynomialFit.h"
#include "core/fit/FitModel.h"

#include <QChartView>
#include <QColor>
#include <optional>
#include <utility>
#include <vector>

class QLineSeries;
class QRubberBand;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

namespace tavo {

// One recorded coordinate over time: the clicked points (a click on one reports its frame), the
// point of the frame now shown, a fitted curve and, on request, the velocities on a second axis,
// for one body or for several, each in its colour, with their centre of mass. A drag across the
// plot reports the range of t it covered.
class MotionChart : public QChartView {
    Q_OBJECT

public:
    struct Point {
        int frame = 0;
        double t = 0.0;
        double value = 0.0;
    };

    // What is drawn of one body. The curve is drawn over the range of t the fit was made on; no
    // fit, no curve.
    struct BodySeries {
        QString name; // in the legend; empty for the one body of a measurement with one
        QColor colour;
        std::vector<Point> points;
        std::optional<PolynomialFit> fit;
        std::vector<TimedValue> velocities;
        // A curve of another model, drawn instead when it converged.
        std::optional<FittedCurve> curve;
    };

    // `coordinate` is "x", "y" or "p_x"; `fitName` names the fitted curve of a single body in
    // the legend; `unit` is the unit of the values. A chart `withVelocities` keeps room for long
    // velocity curves below the measured points.
    MotionChart(const QString& coordinate, const QString& fitName, QWidget* parent = nullptr,
                const QString& unit = QStringLiteral("mm"), bool withVelocities = false);

    void setBodies(const std::vector<BodySeries>& bodies);
    // The name of a single body's fitted curve in the legend.
    void setFitName(const QString& fitName);
    // The centre of mass of the bodies; empty: none drawn.
    void setCentre(const std::vector<Point>& centre);
    void setVelocitiesShown(bool shown);
    void setCurrentFrame(int frame);
    // Applied at once to a shown chart, to a hidden one when it is shown.
    void setTimeRange(double first, double last);
    void setVisible(bool visible) override;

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
    // The series drawn for each body; rebuilt when the number of bodies changes.
    struct Drawn {
        std::vector<QScatterSeries*> points; // in pieces, see syncPoints()
        QLineSeries* fit = nullptr;
        std::vector<QLineSeries*> velocities; // in pieces, see syncVelocities()
    };
    void rebuildSeries(const std::vector<BodySeries>& bodies);
    void syncPoints(Drawn& drawn, const QList<QPointF>& values);
    void syncVelocities(Drawn& drawn, const QList<QPointF>& values);
    void addPointPiece(Drawn& drawn);
    void addVelocityPiece(Drawn& drawn);
    void applyTimeRange();
    void attach(QXYSeries* series, QValueAxis* valueAxis);
    void reportClick(const QPointF& value);
    void updateValueRange();
    void updateVelocityRange();
    void updateHighlight();
    double timeAt(const QPoint& viewportPosition);
    QRect plotAreaInViewport();

    QValueAxis* timeAxis_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
    QValueAxis* velocityAxis_ = nullptr;
    QScatterSeries* highlightSeries_ = nullptr;
    QScatterSeries* centreSeries_ = nullptr;
    std::vector<Drawn> drawn_;
    QRubberBand* band_ = nullptr;
    const QString coordinate_;
    QString fitName_;
    bool velocitiesShown_ = false;
    const bool withVelocities_;
    std::optional<std::pair<double, double>> pendingTimeRange_;
    bool oneBody_ = true; // drawn as the one body of a measurement with one

    std::vector<Point> points_;          // of every body
    std::vector<TimedValue> velocities_; // of every body
    int currentFrame_ = -1;
    QPoint pressPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace tavo
