#include "ui/diagram/MotionChart.h"

#include <QApplication>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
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
constexpr qsizetype kPointChunk = 500;
// Segments of a velocity curve in one line series.
constexpr qsizetype kLinePiece = 250;
// The pieces made ready with the chart, for 6 000 points: a series added later makes the chart
// lay out everything anew, and would be drawn over the series added before it.
constexpr int kReservedPointPieces = 12;
constexpr int kReservedVelocityPieces = 24;
// An oscillation needs more: some dozens of periods may lie in the range.
constexpr int kModelCurveSamples = 600;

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
    const double from = low - 0.04 * span, to = high + 0.04 * span;
    // With the step kept only the range is set: every change of the axis lays out each series
    // on it anew. A point that stays within the shown range leaves the axis alone.
    if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() == step) {
        if (axis->min() != from || axis->max() != to)
            axis->setRange(from, to);
        return;
    }
    // Range and step change together: with the old step over a new, much wider range the axis
    // would make thousands of ticks for a moment.
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(from, to);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setTickType(QValueAxis::TicksDynamic);
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

// Brings `series` to `wanted` with as little as it takes: points only added at the end (a point
// recorded) are appended, a few changed at the end (velocities, whose last value waited for the
// new neighbour) are replaced one by one, and nothing is done when nothing changed. Anything
// else replaces the whole series, which makes the chart lay out every point anew.
void syncSeries(QXYSeries* series, const QList<QPointF>& wanted) {
    const int count = series->count();
    int same = 0;
    while (same < count && same < wanted.size() && series->at(same) == wanted[same])
        ++same;
    if (same == count && same == wanted.size())
        return;
    constexpr int kFewChanged = 4;
    // Qt appends a list point by point, laying the whole series out after each: more than one
    // new point is cheaper as one replacement.
    if (wanted.size() < count || count - same > kFewChanged || wanted.size() - count > 1) {
        series->replace(wanted);
        return;
    }
    for (int i = same; i < count; ++i)
        series->replace(i, wanted[i]);
    if (wanted.size() > count)
        series->append(wanted.back());
}

// Brings `pieces` to `values` cut into runs of `length` points, each run beginning `overlap`
// points before the one before it ends (a line's piece repeats the last point of the one before,
// so that the line runs on unbroken); `addPiece` appends a piece when more are needed. Pieces
// beyond the values are emptied.
template <typename Series, typename AddPiece>
void syncPieces(std::vector<Series*>& pieces, const QList<QPointF>& values, qsizetype length,
                qsizetype overlap, AddPiece addPiece) {
    const qsizetype step = length - overlap;
    const qsizetype covered = std::max<qsizetype>(0, values.size() - overlap);
    const qsizetype needed = std::max<qsizetype>(1, (covered + step - 1) / step);
    while (qsizetype(pieces.size()) < needed)
        addPiece();
    for (size_t c = 0; c < pieces.size(); ++c)
        syncSeries(pieces[c], qsizetype(c) < needed ? values.mid(qsizetype(c) * step, length)
                                                    : QList<QPointF>());
}

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

MotionChart::MotionChart(const QString& coordinate, const QString& fitName, QWidget* parent,
                         const QString& unit, bool withVelocities)
    : QChartView(new QChart, parent), coordinate_(coordinate), fitName_(fitName),
      withVelocities_(withVelocities) {
    setAccessibleName(
        QCoreApplication::translate("tavo::MotionChart", "Diagramm %1(t)").arg(coordinate));
    setRenderHint(QPainter::Antialiasing);
    // Every change of an axis moves each marker; an index of the scene would follow every move.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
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
    valueAxis_->setTitleText(QStringLiteral("%1 in %2").arg(coordinate, unit));
    velocityAxis_ = new QValueAxis;
    velocityAxis_->setTitleText(QStringLiteral("v in mm/s"));
    velocityAxis_->setVisible(false);
    velocityAxis_->setGridLineVisible(false);
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    plot->addAxis(valueAxis_, Qt::AlignLeft);
    plot->addAxis(velocityAxis_, Qt::AlignRight);

    band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    rebuildSeries({BodySeries{}});
    setTimeRange(0.0, 1.0);
    updateValueRange();
}

void MotionChart::attach(QXYSeries* series, QValueAxis* valueAxis) {
    chart()->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(valueAxis);
}

void MotionChart::rebuildSeries(const std::vector<BodySeries>& bodies) {
    QChart* plot = chart();
    plot->removeAllSeries();
    drawn_.assign(bodies.size(), Drawn{});
    const bool one = bodies.size() == 1 && bodies.front().name.isEmpty();
    oneBody_ = one;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const BodySeries& body = bodies[i];
        Drawn& d = drawn_[i];
        auto* velocities = new QLineSeries;
        d.velocities = {velocities};
        velocities->setPointsVisible(true);
        d.fit = new QLineSeries;
        d.points = {new QScatterSeries};
        QScatterSeries* points = d.points.front();
        points->setMarkerSize(8);
        if (one) {
            velocities->setName(QStringLiteral("v_%1").arg(coordinate_));
            velocities->setColor(QColor(0, 150, 70));
            d.fit->setName(fitName_);
            d.fit->setPen(QPen(QColor(200, 30, 30), 2));
            points->setName(
                QCoreApplication::translate("tavo::MotionChart", "%1 gemessen").arg(coordinate_));
            points->setColor(QColor(30, 90, 200));
            points->setBorderColor(QColor(20, 50, 120));
        } else {
            velocities->setName(QStringLiteral("v_%1 %2").arg(coordinate_, body.name));
            velocities->setPen(QPen(body.colour.lighter(130), 1.5, Qt::DashLine));
            d.fit->setPen(QPen(body.colour.darker(130), 2));
            points->setName(body.name);
            points->setColor(body.colour);
            points->setBorderColor(body.colour.darker(170));
        }
    }
    highlightSeries_ = new QScatterSeries;
    highlightSeries_->setMarkerSize(16);
    highlightSeries_->setColor(QColor(255, 170, 0));
    highlightSeries_->setBorderColor(QColor(160, 90, 0));
    centreSeries_ = new QScatterSeries;
    centreSeries_->setName(QCoreApplication::translate("tavo::MotionChart", "Schwerpunkt"));
    centreSeries_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    centreSeries_->setMarkerSize(7);
    centreSeries_->setColor(QColor(40, 40, 40));
    centreSeries_->setBorderColor(QColor(0, 0, 0));

    // Added in this order so that the measured points are drawn on top and take the mouse.
    for (Drawn& d : drawn_) {
        attach(d.velocities.front(), velocityAxis_);
        while (withVelocities_ && int(d.velocities.size()) < kReservedVelocityPieces)
            addVelocityPiece(d);
    }
    for (const Drawn& d : drawn_) {
        attach(d.fit, valueAxis_);
        if (!one)
            hideFromLegend(plot, d.fit);
    }
    attach(centreSeries_, valueAxis_);
    attach(highlightSeries_, valueAxis_);
    hideFromLegend(plot, highlightSeries_);
    for (Drawn& d : drawn_) {
        attach(d.points.front(), valueAxis_);
        connect(d.points.front(), &QXYSeries::clicked, this, &MotionChart::reportClick);
        while (int(d.points.size()) < kReservedPointPieces)
            addPointPiece(d);
    }
    connect(highlightSeries_, &QXYSeries::clicked, this, &MotionChart::reportClick);
    setCentre({});
    setVelocitiesShown(velocitiesShown_);
}

// The points are kept in pieces of kPointChunk: Qt Charts lays out every marker of a scatter
// series again, at a cost that grows with the square of its size, whenever its number of points
// changes, so a point added touches only the last, small piece.
void MotionChart::syncPoints(Drawn& drawn, const QList<QPointF>& values) {
    syncPieces(drawn.points, values, kPointChunk, 0, [&] { addPointPiece(drawn); });
}

void MotionChart::addPointPiece(Drawn& drawn) {
    const QScatterSeries* first = drawn.points.front();
    auto* piece = new QScatterSeries;
    piece->setName(first->name());
    piece->setMarkerSize(first->markerSize());
    piece->setColor(first->color());
    piece->setBorderColor(first->borderColor());
    attach(piece, valueAxis_);
    hideFromLegend(chart(), piece);
    connect(piece, &QXYSeries::clicked, this, &MotionChart::reportClick);
    drawn.points.push_back(piece);
}

// A line series lays out its whole path again, and outlines it for the mouse, whenever a point is
// added, so velocities are kept in pieces of kLinePiece segments as the points are. Each piece
// begins with the last point of the one before, so that the line runs on unbroken.
void MotionChart::syncVelocities(Drawn& drawn, const QList<QPointF>& values) {
    syncPieces(drawn.velocities, values, kLinePiece + 1, 1, [&] { addVelocityPiece(drawn); });
}

void MotionChart::addVelocityPiece(Drawn& drawn) {
    const QLineSeries* first = drawn.velocities.front();
    auto* piece = new QLineSeries;
    piece->setName(first->name());
    piece->setPen(first->pen());
    piece->setPointsVisible(first->pointsVisible());
    piece->setBrush(first->brush());
    piece->setVisible(first->isVisible());
    attach(piece, velocityAxis_);
    hideFromLegend(chart(), piece);
    drawn.velocities.push_back(piece);
}

void MotionChart::setFitName(const QString& fitName) {
    if (fitName_ == fitName)
        return;
    fitName_ = fitName;
    if (oneBody_ && !drawn_.empty())
        drawn_.front().fit->setName(fitName_);
}

void MotionChart::setBodies(const std::vector<BodySeries>& bodies) {
    if (bodies.empty())
        return setBodies({BodySeries{}});
    const bool one = bodies.size() == 1 && bodies.front().name.isEmpty();
    bool same = bodies.size() == drawn_.size() && one == oneBody_;
    for (size_t i = 0; same && !one && i < bodies.size(); ++i)
        same = drawn_[i].points.front()->name() == bodies[i].name &&
               drawn_[i].points.front()->color() == bodies[i].colour;
    if (!same)
        rebuildSeries(bodies);

    points_.clear();
    velocities_.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        const BodySeries& body = bodies[i];
        QList<QPointF> values;
        for (const Point& p : body.points) {
            values.append(QPointF(p.t, p.value));
            points_.push_back(p);
        }
        syncPoints(drawn_[i], values);

        QList<QPointF> curve;
        if (const std::optional<PolynomialFit>& fit = body.fit) {
            const int samples = fit->degree == 1 ? 2 : kCurveSamples;
            for (int k = 0; k < samples; ++k) {
                const double t = fit->firstT + (fit->lastT - fit->firstT) * k / (samples - 1);
                curve.append(QPointF(t, fit->valueAt(t)));
            }
        } else if (body.curve && body.curve->converged()) {
            const FittedCurve& fit = *body.curve;
            for (int k = 0; k < kModelCurveSamples; ++k) {
                const double t =
                    fit.firstT + (fit.lastT - fit.firstT) * k / (kModelCurveSamples - 1);
                curve.append(QPointF(t, fit.valueAt(t)));
            }
        }
        syncSeries(drawn_[i].fit, curve);

        QList<QPointF> speeds;
        for (const TimedValue& v : body.velocities) {
            speeds.append(QPointF(v.t, v.value));
            velocities_.push_back(v);
        }
        syncVelocities(drawn_[i], speeds);
    }
    updateHighlight();
    updateValueRange();
    updateVelocityRange();
}

void MotionChart::setCentre(const std::vector<Point>& centre) {
    QList<QPointF> values;
    for (const Point& p : centre)
        values.append(QPointF(p.t, p.value));
    syncSeries(centreSeries_, values);
    centreSeries_->setVisible(!centre.empty());
    for (QLegendMarker* marker : chart()->legend()->markers(centreSeries_))
        marker->setVisible(!centre.empty());
    updateValueRange();
}

void MotionChart::setVelocitiesShown(bool shown) {
    velocitiesShown_ = shown;
    velocityAxis_->setVisible(shown);
    for (const Drawn& d : drawn_) {
        // A series shown shows its legend marker too; the velocities are named there once.
        for (QLineSeries* piece : d.velocities) {
            piece->setVisible(shown);
            const bool named = shown && piece == d.velocities.front();
            for (QLegendMarker* marker : chart()->legend()->markers(piece))
                marker->setVisible(named);
        }
    }
    updateVelocityRange();
}

void MotionChart::setCurrentFrame(int frame) {
    currentFrame_ = frame;
    updateHighlight();
}

void MotionChart::setTimeRange(double first, double last) {
    pendingTimeRange_ = std::make_pair(first, last);
    // A hidden chart would lay out its series for nothing.
    if (!(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)))
        applyTimeRange();
}

void MotionChart::applyTimeRange() {
    if (!pendingTimeRange_)
        return;
    fitAxis(timeAxis_, pendingTimeRange_->first, pendingTimeRange_->second);
    pendingTimeRange_.reset();
}

void MotionChart::setVisible(bool visible) {
    QChartView::setVisible(visible);
    if (visible)
        applyTimeRange();
}

QPoint MotionChart::viewportPosition(double t, double value) {
    const QPointF inChart =
        chart()->mapToPosition(QPointF(t, value), drawn_.front().points.front());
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
    std::vector<QXYSeries*> shown{centreSeries_};
    for (const Drawn& d : drawn_) {
        shown.insert(shown.end(), d.points.begin(), d.points.end());
        shown.push_back(d.fit);
    }
    for (QXYSeries* series : shown) {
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
    syncSeries(highlightSeries_, shown);
}

double MotionChart::timeAt(const QPoint& viewportPosition) {
    const QPointF inChart = chart()->mapFromScene(mapToScene(viewportPosition));
    return chart()->mapToValue(inChart, drawn_.front().points.front()).x();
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
