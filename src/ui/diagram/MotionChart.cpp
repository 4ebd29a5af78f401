#include "ui/diagram/MotionChart.h"

#include <QApplication>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

constexpr int kCurveSamples = 80;

// Shows every value from `low` to `high` on `axis`, with a little room on both sides, ticks at
// round values (1, 2 or 5 times a power of ten, about five steps) and labels with as many
// decimals as the step needs.
void fitAxis(QValueAxis* axis, double low, double high) {
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    if (high - low < 1e-9 * std::max(1.0, std::fabs(low))) {
        const double pad = std::max(1.0, std::fabs(low) * 0.1);
        low -= pad;
        high += pad;
    }
    const double span = high - low;
    const double rough = span / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10.0 * power;
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    // Range and step change together: with the old step over a new, much wider range the axis
    // would make thousands of ticks for a moment.
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(low - 0.04 * span, high + 0.04 * span);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setTickType(QValueAxis::TicksDynamic);
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

MotionChart::MotionChart(const QString& coordinate, const QString& fitName, QWidget* parent)
    : QChartView(new QChart, parent) {
    setAccessibleName(QStringLiteral("Diagramm %1(t)").arg(coordinate));
    setRenderHint(QPainter::Antialiasing);
    QChart* plot = chart();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    plot->setLocale(locale);
    plot->setLocalizeNumbers(true);
    plot->setMargins(QMargins(2, 2, 2, 2));
    plot->legend()->setAlignment(Qt::AlignBottom);

    timeAxis_ = new QValueAxis;
    timeAxis_->setTitleText(QStringLiteral("t in s"));
    valueAxis_ = new QValueAxis;
    valueAxis_->setTitleText(QStringLiteral("%1 in mm").arg(coordinate));
    velocityAxis_ = new QValueAxis;
    velocityAxis_->setTitleText(QStringLiteral("v in mm/s"));
    velocityAxis_->setVisible(false);
    velocityAxis_->setGridLineVisible(false);
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    plot->addAxis(valueAxis_, Qt::AlignLeft);
    plot->addAxis(velocityAxis_, Qt::AlignRight);

    velocitySeries_ = new QLineSeries;
    velocitySeries_->setName(QStringLiteral("v_%1").arg(coordinate));
    velocitySeries_->setPointsVisible(true);
    velocitySeries_->setColor(QColor(0, 150, 70));
    fitSeries_ = new QLineSeries;
    fitSeries_->setName(fitName);
    fitSeries_->setPen(QPen(QColor(200, 30, 30), 2));
    highlightSeries_ = new QScatterSeries;
    highlightSeries_->setMarkerSize(16);
    highlightSeries_->setColor(QColor(255, 170, 0));
    highlightSeries_->setBorderColor(QColor(160, 90, 0));
    pointSeries_ = new QScatterSeries;
    pointSeries_->setName(QStringLiteral("%1 gemessen").arg(coordinate));
    pointSeries_->setMarkerSize(8);
    pointSeries_->setColor(QColor(30, 90, 200));
    pointSeries_->setBorderColor(QColor(20, 50, 120));

    // Added in this order so that the measured points are drawn on top and take the mouse.
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(velocitySeries_), static_cast<QXYSeries*>(fitSeries_),
          static_cast<QXYSeries*>(highlightSeries_), static_cast<QXYSeries*>(pointSeries_)}) {
        plot->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(series == velocitySeries_ ? velocityAxis_ : valueAxis_);
    }
    hideFromLegend(plot, highlightSeries_);
    velocitySeries_->setVisible(false);
    hideFromLegend(plot, velocitySeries_);
    connect(pointSeries_, &QXYSeries::clicked, this, &MotionChart::reportClick);
    connect(highlightSeries_, &QXYSeries::clicked, this, &MotionChart::reportClick);

    band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    setTimeRange(0.0, 1.0);
    updateValueRange();
}

void MotionChart::setPoints(const std::vector<Point>& points) {
    points_ = points;
    QList<QPointF> values;
    values.reserve(qsizetype(points.size()));
    for (const Point& p : points)
        values.append(QPointF(p.t, p.value));
    pointSeries_->replace(values);
    updateHighlight();
    updateValueRange();
}

void MotionChart::setFit(const std::optional<PolynomialFit>& fit) {
    QList<QPointF> curve;
    if (fit) {
        const int samples = fit->degree == 1 ? 2 : kCurveSamples;
        for (int i = 0; i < samples; ++i) {
            const double t = fit->firstT + (fit->lastT - fit->firstT) * i / (samples - 1);
            curve.append(QPointF(t, fit->valueAt(t)));
        }
    }
    fitSeries_->replace(curve);
    updateValueRange();
}

void MotionChart::setVelocities(const std::vector<TimedValue>& velocities) {
    velocities_ = velocities;
    QList<QPointF> values;
    for (const TimedValue& v : velocities)
        values.append(QPointF(v.t, v.value));
    velocitySeries_->replace(values);
    updateVelocityRange();
}

void MotionChart::setVelocitiesShown(bool shown) {
    velocitySeries_->setVisible(shown);
    velocityAxis_->setVisible(shown);
    for (QLegendMarker* marker : chart()->legend()->markers(velocitySeries_))
        marker->setVisible(shown);
    updateVelocityRange();
}

void MotionChart::setCurrentFrame(int frame) {
    currentFrame_ = frame;
    updateHighlight();
}

void MotionChart::setTimeRange(double first, double last) {
    fitAxis(timeAxis_, first, last);
}

QPoint MotionChart::viewportPosition(double t, double value) {
    const QPointF inChart = chart()->mapToPosition(QPointF(t, value), pointSeries_);
    return mapFromScene(chart()->mapToScene(inChart));
}

void MotionChart::reportClick(const QPointF& value) {
    // The point of the series nearest to the click, measured on the screen.
    const QPoint clicked = viewportPosition(value.x(), value.y());
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        const QPoint p = viewportPosition(points_[i].t, points_[i].value);
        const double distance =
            std::hypot(double(p.x() - clicked.x()), double(p.y() - clicked.y()));
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    // The series reports the press's point on the release; a drag that began on a point
    // chooses a range and is no click.
    if (best >= 0 && !dragging_)
        emit pointClicked(points_[size_t(best)].frame);
}

void MotionChart::updateValueRange() {
    double low = INFINITY, high = -INFINITY;
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(pointSeries_), static_cast<QXYSeries*>(fitSeries_)}) {
        for (const QPointF& p : series->points()) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    }
    fitAxis(valueAxis_, low, high);
}

void MotionChart::updateVelocityRange() {
    // Zero stays in view, so that a steady speed does not look like a jumpy one.
    double low = velocities_.empty() ? INFINITY : 0.0;
    double high = velocities_.empty() ? -INFINITY : 0.0;
    for (const TimedValue& v : velocities_) {
        low = std::min(low, v.value);
        high = std::max(high, v.value);
    }
    fitAxis(velocityAxis_, low, high);
}

void MotionChart::updateHighlight() {
    QList<QPointF> shown;
    for (const Point& p : points_)
        if (p.frame == currentFrame_)
            shown.append(QPointF(p.t, p.value));
    highlightSeries_->replace(shown);
}

double MotionChart::timeAt(const QPoint& viewportPosition) {
    const QPointF inChart = chart()->mapFromScene(mapToScene(viewportPosition));
    return chart()->mapToValue(inChart, pointSeries_).x();
}

QRect MotionChart::plotAreaInViewport() {
    return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

void MotionChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressPosition_ = event->position().toPoint();
        pressed_ = true;
        dragging_ = false;
    }
    // Qt Charts 6.4 asks the item under the pointer without checking that there is one.
    if (itemAt(event->position().toPoint()))
        QChartView::mousePressEvent(event);
}

void MotionChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (dragging_ || std::abs(at.x() - pressPosition_.x()) >= QApplication::startDragDistance())) {
        dragging_ = true;
        const QRect plot = plotAreaInViewport();
        band_->setGeometry(QRect(QPoint(std::min(at.x(), pressPosition_.x()), plot.top()),
                                 QPoint(std::max(at.x(), pressPosition_.x()), plot.bottom())));
        band_->show();
    }
    QChartView::mouseMoveEvent(event);
}

void MotionChart::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    if (!dragging_)
        return;
    dragging_ = false;
    band_->hide();
    const double from = timeAt(pressPosition_);
    const double to = timeAt(event->position().toPoint());
    emit rangeDragged(std::min(from, to), std::max(from, to));
}

} // namespace tavo
