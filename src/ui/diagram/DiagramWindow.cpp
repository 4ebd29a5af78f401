#include "ui/diagram/DiagramWindow.h"

#include "core/Errors.h"
#include "data/ReplaceFile.h"
#include "ui/ReportErrors.h"
#include "ui/diagram/DiagramText.h"
#include "ui/diagram/MotionChart.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

namespace tavo {

namespace {

QLabel* resultLabel(QWidget* parent, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// A label's accessible name replaces its text for screen readers, so it carries the whole text.
void showText(QLabel* label, const QString& role, const QString& text) {
    label->setText(text);
    label->setAccessibleName(role + QStringLiteral(": ") + text);
}

} // namespace

DiagramWindow::DiagramWindow(DialogSeam& dialogs, QString errorCaption, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), errorCaption_(std::move(errorCaption)) {
    setWindowTitle(QStringLiteral("Diagramm"));
    saveDialog_.title = QStringLiteral("Diagramm speichern");
    saveDialog_.filter = QStringLiteral("PNG-Bild (*.png)");
    saveDialog_.defaultSuffix = QStringLiteral("png");
    saveDialog_.save = true;

    content_ = new QWidget(this);
    content_->setAutoFillBackground(true);
    yChart_ = new MotionChart(QStringLiteral("y"), QStringLiteral("Parabel (Fit)"), content_);
    xChart_ = new MotionChart(QStringLiteral("x"), QStringLiteral("Gerade (Fit)"), content_);
    yChart_->setObjectName(QStringLiteral("yChart"));
    xChart_->setObjectName(QStringLiteral("xChart"));
    const QString chartTip = QStringLiteral("Klick auf einen Punkt: sein Bild im Film zeigen. "
                                            "Ziehen: Zeitbereich für den Fit wählen.");
    yEquation_ = resultLabel(content_, QStringLiteral("yEquation"));
    xEquation_ = resultLabel(content_, QStringLiteral("xEquation"));
    acceleration_ = resultLabel(content_, QStringLiteral("acceleration"));
    QFont bold = acceleration_->font();
    bold.setBold(true);
    acceleration_->setFont(bold);
    range_ = resultLabel(content_, QStringLiteral("fitRange"));
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(6, 6, 6, 6);
    for (MotionChart* chart : {yChart_, xChart_}) {
        chart->setToolTip(chartTip);
        chart->setMinimumSize(360, 200);
        contentLayout->addWidget(chart, 1);
        connect(chart, &MotionChart::pointClicked, this, &DiagramWindow::pointClicked);
        connect(chart, &MotionChart::rangeDragged, this, &DiagramWindow::setFitRange);
    }
    for (QLabel* label : {acceleration_, yEquation_, xEquation_, range_})
        contentLayout->addWidget(label);

    velocities_ = new QCheckBox(QStringLiteral("Geschwindigkeiten zeigen"), this);
    velocities_->setToolTip(
        QStringLiteral("v_x und v_y aus benachbarten Punkten (zentrale Differenzen), in mm/s"));
    wholeRange_ = new QPushButton(QStringLiteral("Alle Punkte fitten"), this);
    wholeRange_->setToolTip(QStringLiteral("Den gewählten Zeitbereich aufheben"));
    save_ = new QPushButton(QStringLiteral("Diagramm speichern"), this);
    save_->setToolTip(QStringLiteral("Das Diagramm als PNG-Bild speichern"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(velocities_);
    buttons->addStretch(1);
    buttons->addWidget(wholeRange_);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(content_, 1);
    layout->addLayout(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);

    connect(velocities_, &QCheckBox::toggled, this, [this](bool shown) {
        yChart_->setVelocitiesShown(shown);
        xChart_->setVelocitiesShown(shown);
    });
    connect(wholeRange_, &QPushButton::clicked, this, &DiagramWindow::clearFitRange);
    connect(save_, &QPushButton::clicked, this, &DiagramWindow::saveDiagram);
    resize(560, 640);
    refresh();
}

void DiagramWindow::setPoints(std::vector<DiagramPoint> points) {
    points_ = std::move(points);
    if (points_.empty())
        fitRange_.reset();
    refresh();
}

void DiagramWindow::setCurrentFrame(int frame) {
    yChart_->setCurrentFrame(frame);
    xChart_->setCurrentFrame(frame);
}

void DiagramWindow::setFitRange(double firstT, double lastT) {
    fitRange_ = std::make_pair(firstT, lastT);
    refresh();
}

void DiagramWindow::clearFitRange() {
    fitRange_.reset();
    refresh();
}

void DiagramWindow::refresh() {
    std::vector<MotionChart::Point> xs, ys;
    std::vector<TimedValue> xAll, yAll, xFitted, yFitted;
    double first = INFINITY, last = -INFINITY;
    for (const DiagramPoint& p : points_) {
        xs.push_back({p.frame, p.t, p.x});
        ys.push_back({p.frame, p.t, p.y});
        xAll.push_back({p.t, p.x});
        yAll.push_back({p.t, p.y});
        if (!fitRange_ || (p.t >= fitRange_->first && p.t <= fitRange_->second)) {
            xFitted.push_back({p.t, p.x});
            yFitted.push_back({p.t, p.y});
        }
        first = std::min(first, p.t);
        last = std::max(last, p.t);
    }
    xFit_ = FitLine(xFitted);
    yFit_ = FitParabola(yFitted);
    for (MotionChart* chart : {xChart_, yChart_}) {
        chart->setPoints(chart == xChart_ ? xs : ys);
        chart->setFit(chart == xChart_ ? xFit_ : yFit_);
        chart->setVelocities(CentralDifferences(chart == xChart_ ? xAll : yAll));
        if (!points_.empty())
            chart->setTimeRange(first, last);
    }
    showResults();
}

void DiagramWindow::showResults() {
    const QLocale locale;
    const QString y = QStringLiteral("y"), x = QStringLiteral("x");
    showText(acceleration_, QStringLiteral("Beschleunigung"),
             yFit_ ? accelerationText(y, *yFit_, locale)
                   : QStringLiteral("a_y: kein Wert ohne Fit"));
    showText(yEquation_, QStringLiteral("Parabel"),
             yFit_ ? parabolaEquation(y, *yFit_, locale) : noFitText(y));
    showText(xEquation_, QStringLiteral("Gerade"),
             xFit_ ? lineEquation(x, *xFit_, locale) : noFitText(x));
    QString range;
    if (fitRange_) {
        range = QStringLiteral("Fit von t = %1 s bis %2 s (%3 Punkte)")
                    .arg(diagramNumber(fitRange_->first, 2, locale),
                         diagramNumber(fitRange_->second, 2, locale))
                    .arg(yFit_ ? yFit_->pointCount : 0);
    } else {
        range = QStringLiteral("Fit über alle Punkte; einen Zeitbereich wählen: mit der Maus "
                               "über das Diagramm ziehen");
    }
    showText(range_, QStringLiteral("Fitbereich"), range);
    wholeRange_->setEnabled(fitRange_.has_value());
}

QImage DiagramWindow::picture() {
    return content_->grab().toImage();
}

void DiagramWindow::saveDiagram() {
    runReportingErrors(
        [this] {
            if (!chooseFile(dialogs_, this, saveDialog_))
                return;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !picture().save(&buffer, "PNG"))
                throw EInOutError(QStringLiteral("E/A-Fehler %1").arg(EIO));
            ReplaceFileContents(saveDialog_.fileName, bytes);
        },
        [this](const CaughtError& error) {
            dialogs_.showError(this, errorCaption_, errorDisplayText(error.message));
        });
}

} // namespace tavo
