#include "ui/diagram/DiagramWindow.h"

#include "core/BodyMotion.h"
#include "core/Errors.h"
#include "data/ReplaceFile.h"
#include "ui/ReportErrors.h"
#include "ui/diagram/DiagramText.h"
#include "ui/diagram/MotionChart.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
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

// The line "Körper 1: <text>" of one body among several, the bare text for a single one.
QString ofBody(const QString& name, const QString& text, bool several) {
    return several ? name + QStringLiteral(": ") + text : text;
}

} // namespace

DiagramWindow::DiagramWindow(DialogSeam& dialogs, QString errorCaption, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), errorCaption_(std::move(errorCaption)) {
    setWindowTitle(QCoreApplication::translate("tavo::DiagramWindow", "Diagramm"));
    saveDialog_.title = QCoreApplication::translate("tavo::DiagramWindow", "Diagramm speichern");
    saveDialog_.filter = QCoreApplication::translate("tavo::DiagramWindow", "PNG-Bild (*.png)");
    saveDialog_.defaultSuffix = QStringLiteral("png");
    saveDialog_.save = true;

    content_ = new QWidget(this);
    content_->setAutoFillBackground(true);
    yChart_ = new MotionChart(QStringLiteral("y"),
                              QCoreApplication::translate("tavo::DiagramWindow", "Parabel (Fit)"),
                              content_);
    xChart_ = new MotionChart(QStringLiteral("x"),
                              QCoreApplication::translate("tavo::DiagramWindow", "Gerade (Fit)"),
                              content_);
    yChart_->setObjectName(QStringLiteral("yChart"));
    xChart_->setObjectName(QStringLiteral("xChart"));
    const QString chartTip = QCoreApplication::translate(
        "tavo::DiagramWindow", "Klick auf einen Punkt: sein Bild im Film zeigen. "
                               "Ziehen: Zeitbereich für den Fit wählen.");
    yEquation_ = resultLabel(content_, QStringLiteral("yEquation"));
    xEquation_ = resultLabel(content_, QStringLiteral("xEquation"));
    acceleration_ = resultLabel(content_, QStringLiteral("acceleration"));
    QFont bold = acceleration_->font();
    bold.setBold(true);
    acceleration_->setFont(bold);
    range_ = resultLabel(content_, QStringLiteral("fitRange"));
    pChart_ = new MotionChart(QStringLiteral("p_x"), QString(), content_, QStringLiteral("kg·m/s"));
    pChart_->setObjectName(QStringLiteral("pChart"));
    pChart_->chart()->legend()->hide(); // its axis names its one series
    pChart_->hide();
    momentumLabel_ = resultLabel(content_, QStringLiteral("momentum"));
    momentumLabel_->hide();
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(6, 6, 6, 6);
    for (MotionChart* chart : {yChart_, xChart_, pChart_}) {
        chart->setToolTip(chartTip);
        chart->setMinimumSize(360, chart == pChart_ ? 170 : 200);
        contentLayout->addWidget(chart, 1);
        connect(chart, &MotionChart::pointClicked, this, &DiagramWindow::pointClicked);
        connect(chart, &MotionChart::rangeDragged, this, &DiagramWindow::setFitRange);
    }
    for (QLabel* label : {acceleration_, yEquation_, xEquation_, momentumLabel_, range_})
        contentLayout->addWidget(label);

    bodyPanel_ = new QWidget(this);
    bodyPanel_->setObjectName(QStringLiteral("bodyPanel"));
    bodyGrid_ = new QGridLayout(bodyPanel_);
    bodyGrid_->setContentsMargins(6, 0, 6, 6);
    bodyPanel_->hide();

    velocities_ = new QCheckBox(
        QCoreApplication::translate("tavo::DiagramWindow", "Geschwindigkeiten zeigen"), this);
    velocities_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow",
        "v_x und v_y aus benachbarten Punkten (zentrale Differenzen), in mm/s"));
    wholeRange_ = new QPushButton(
        QCoreApplication::translate("tavo::DiagramWindow", "Alle Punkte fitten"), this);
    wholeRange_->setToolTip(
        QCoreApplication::translate("tavo::DiagramWindow", "Den gewählten Zeitbereich aufheben"));
    save_ = new QPushButton(
        QCoreApplication::translate("tavo::DiagramWindow", "Diagramm speichern"), this);
    save_->setToolTip(
        QCoreApplication::translate("tavo::DiagramWindow", "Das Diagramm als PNG-Bild speichern"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(velocities_);
    buttons->addStretch(1);
    buttons->addWidget(wholeRange_);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(content_, 1);
    layout->addWidget(bodyPanel_);
    layout->addLayout(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);

    connect(velocities_, &QCheckBox::toggled, this, [this](bool shown) {
        yChart_->setVelocitiesShown(shown);
        xChart_->setVelocitiesShown(shown);
    });
    velocities_->setAccessibleName(velocities_->text());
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

void DiagramWindow::setBodies(std::vector<DiagramBody> bodies) {
    if (bodies.empty())
        bodies.emplace_back();
    const auto same = [](const DiagramBody& a, const DiagramBody& b) {
        return a.name == b.name && a.colour == b.colour && a.massGrams == b.massGrams;
    };
    // Every recorded point hands the bodies over again; they seldom change.
    if (std::equal(bodies.begin(), bodies.end(), bodies_.begin(), bodies_.end(), same))
        return;
    const bool rebuild = bodies.size() != bodies_.size();
    bodies_ = std::move(bodies);
    if (rebuild)
        rebuildBodyPanel();
    showBodiesInPanel();
    refresh();
}

void DiagramWindow::setCurrentFrame(int frame) {
    for (MotionChart* chart : {yChart_, xChart_, pChart_})
        chart->setCurrentFrame(frame);
}

void DiagramWindow::setFitRange(double firstT, double lastT) {
    fitRange_ = std::make_pair(firstT, lastT);
    refresh();
}

void DiagramWindow::clearFitRange() {
    fitRange_.reset();
    refresh();
}

bool DiagramWindow::massesKnown() const {
    return severalBodies() && std::all_of(bodies_.begin(), bodies_.end(), [](const DiagramBody& b) {
               return b.massGrams && *b.massGrams > 0;
           });
}

// A row per body: its colour, its name and its mass in g.
void DiagramWindow::rebuildBodyPanel() {
    for (QWidget* child : bodyPanel_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    nameEdits_.clear();
    massEdits_.clear();
    bodyPanel_->setVisible(severalBodies());
    if (!severalBodies())
        return;
    for (int i = 0; i < int(bodies_.size()); ++i) {
        const QString number = QString::number(i + 1);
        auto* swatch = new QLabel(QStringLiteral("■"), bodyPanel_);
        swatch->setObjectName(QStringLiteral("bodyColour%1").arg(number));
        auto* name = new QLineEdit(bodyPanel_);
        name->setObjectName(QStringLiteral("bodyName%1").arg(number));
        name->setAccessibleName(
            QCoreApplication::translate("tavo::DiagramWindow", "Name von Körper %1").arg(number));
        name->setToolTip(QCoreApplication::translate(
            "tavo::DiagramWindow", "Der Name des Körpers in der Auswahl und im Diagramm"));
        auto* mass = new QLineEdit(bodyPanel_);
        mass->setObjectName(QStringLiteral("bodyMass%1").arg(number));
        mass->setAccessibleName(
            QCoreApplication::translate("tavo::DiagramWindow", "Masse von Körper %1 in g")
                .arg(number));
        mass->setToolTip(QCoreApplication::translate(
            "tavo::DiagramWindow", "Masse in g, für Impuls und Schwerpunkt; leer: unbekannt"));
        mass->setPlaceholderText(QCoreApplication::translate("tavo::DiagramWindow", "Masse"));
        mass->setMaximumWidth(90);
        auto* unit = new QLabel(QStringLiteral("g"), bodyPanel_);
        bodyGrid_->addWidget(swatch, i, 0);
        bodyGrid_->addWidget(name, i, 1);
        bodyGrid_->addWidget(mass, i, 2);
        bodyGrid_->addWidget(unit, i, 3);
        connect(name, &QLineEdit::editingFinished, this, [this, i] { nameTyped(i); });
        connect(mass, &QLineEdit::editingFinished, this, [this, i] { massTyped(i); });
        nameEdits_.push_back(name);
        massEdits_.push_back(mass);
    }
    bodyGrid_->setColumnStretch(1, 1);
}

void DiagramWindow::showBodiesInPanel() {
    for (size_t i = 0; i < nameEdits_.size() && i < bodies_.size(); ++i) {
        const DiagramBody& body = bodies_[i];
        auto* swatch = bodyPanel_->findChild<QLabel*>(QStringLiteral("bodyColour%1").arg(i + 1));
        swatch->setStyleSheet(QStringLiteral("color: %1").arg(body.colour.name()));
        if (!nameEdits_[i]->hasFocus())
            nameEdits_[i]->setText(body.name);
        if (!massEdits_[i]->hasFocus())
            massEdits_[i]->setText(massText(body.massGrams, QLocale()));
    }
}

void DiagramWindow::nameTyped(int body) {
    const QString name = nameEdits_[size_t(body)]->text().trimmed();
    const QString old = bodies_[size_t(body)].name;
    if (name.isEmpty())
        nameEdits_[size_t(body)]->setText(old);
    else if (name != old)
        emit bodyRenamed(body, name);
}

void DiagramWindow::massTyped(int body) {
    QLineEdit* edit = massEdits_[size_t(body)];
    const std::optional<double> old = bodies_[size_t(body)].massGrams;
    std::optional<double> grams;
    if (!readMassText(edit->text(), QLocale(), grams)) {
        // The old value first: the box takes the focus, which ends the editing once more.
        const QString typed = edit->text();
        edit->setText(massText(old, QLocale()));
        dialogs_.showError(
            this, errorCaption_,
            QCoreApplication::translate("tavo::DiagramWindow",
                                        "\"%1\" ist keine Masse in g. Eine Zahl größer als 0 "
                                        "eingeben, oder nichts, wenn sie unbekannt ist.")
                .arg(typed));
        return;
    }
    if (grams != old)
        emit bodyMassTyped(body, grams);
}

void DiagramWindow::refresh() {
    const bool several = severalBodies();
    std::vector<std::vector<DiagramPoint>> ofBody(bodies_.size());
    double first = INFINITY, last = -INFINITY;
    for (const DiagramPoint& p : points_) {
        if (p.body < 0 || size_t(p.body) >= bodies_.size())
            continue;
        ofBody[size_t(p.body)].push_back(p);
        first = std::min(first, p.t);
        last = std::max(last, p.t);
    }
    std::vector<MotionChart::BodySeries> xSeries, ySeries;
    xFits_.clear();
    yFits_.clear();
    for (size_t b = 0; b < bodies_.size(); ++b) {
        std::vector<MotionChart::Point> xs, ys;
        std::vector<TimedValue> xAll, yAll, xFitted, yFitted;
        for (const DiagramPoint& p : ofBody[b]) {
            xs.push_back({p.frame, p.t, p.x});
            ys.push_back({p.frame, p.t, p.y});
            xAll.push_back({p.t, p.x});
            yAll.push_back({p.t, p.y});
            if (!fitRange_ || (p.t >= fitRange_->first && p.t <= fitRange_->second)) {
                xFitted.push_back({p.t, p.x});
                yFitted.push_back({p.t, p.y});
            }
        }
        xFits_.push_back(FitLine(xFitted));
        yFits_.push_back(FitParabola(yFitted));
        const QString name = several ? bodies_[b].name : QString();
        xSeries.push_back({name, bodies_[b].colour, xs, xFits_.back(), CentralDifferences(xAll)});
        ySeries.push_back({name, bodies_[b].colour, ys, yFits_.back(), CentralDifferences(yAll)});
    }
    xChart_->setBodies(xSeries);
    yChart_->setBodies(ySeries);
    showCentreAndMomentum(ofBody);
    if (!points_.empty())
        for (MotionChart* chart : {xChart_, yChart_, pChart_})
            chart->setTimeRange(first, last);
    showResults();
}

// With the masses of all bodies: the centre of mass in both charts, with a straight line fitted
// to its x(t), and the total momentum p_x(t) in a chart of its own.
void DiagramWindow::showCentreAndMomentum(const std::vector<std::vector<DiagramPoint>>& ofBody) {
    const bool known = massesKnown();
    std::vector<MotionChart::Point> xCentre, yCentre, momentum;
    centreFit_.reset();
    momentum_.reset();
    if (known) {
        std::vector<BodyPath> paths;
        std::vector<double> masses;
        for (size_t b = 0; b < bodies_.size(); ++b) {
            BodyPath path{*bodies_[b].massGrams, {}};
            for (const DiagramPoint& p : ofBody[b])
                path.samples.push_back({p.frame, p.t, p.x, p.y});
            paths.push_back(std::move(path));
            masses.push_back(*bodies_[b].massGrams);
        }
        std::vector<TimedValue> centreFitted;
        for (const BodySample& s : CentreOfMass(paths)) {
            xCentre.push_back({s.frame, s.t, s.x});
            yCentre.push_back({s.frame, s.t, s.y});
            if (!fitRange_ || (s.t >= fitRange_->first && s.t <= fitRange_->second))
                centreFitted.push_back({s.t, s.x});
        }
        centreFit_ = FitLine(centreFitted);
        for (const FrameValue& p : TotalMomentumX(paths))
            momentum.push_back({p.frame, p.t, p.value});
        momentum_ = MomentumOfLines(masses, xFits_);
    }
    xChart_->setCentre(xCentre);
    yChart_->setCentre(yCentre);
    pChart_->setBodies({{QCoreApplication::translate("tavo::DiagramWindow", "p_x gesamt"),
                         QColor(40, 40, 40),
                         momentum,
                         {},
                         {}}});
    if (known != pChart_->isVisibleTo(this)) {
        pChart_->setVisible(known);
        for (MotionChart* chart : {yChart_, xChart_})
            chart->setMinimumHeight(known ? 170 : 200);
        // The third chart takes room of its own, as far as the screen has it.
        const QRect room = screen() ? screen()->availableGeometry() : QRect();
        const int wanted = std::max(height(), sizeHint().height() + 170);
        if (known && room.isValid())
            resize(width(), std::min(wanted, room.height() - 40));
    }
    momentumLabel_->setVisible(severalBodies());
}

void DiagramWindow::showResults() {
    const QLocale locale;
    const QString y = QStringLiteral("y"), x = QStringLiteral("x");
    const bool several = severalBodies();
    QStringList accelerations, parabolas, lines;
    for (size_t b = 0; b < bodies_.size(); ++b) {
        const QString& name = bodies_[b].name;
        const std::optional<PolynomialFit>& yFit = yFits_[b];
        const std::optional<PolynomialFit>& xFit = xFits_[b];
        accelerations << ofBody(
            name,
            yFit ? accelerationText(y, *yFit, locale)
                 : QCoreApplication::translate("tavo::DiagramWindow", "a_y: kein Wert ohne Fit"),
            several);
        parabolas << ofBody(name, yFit ? parabolaEquation(y, *yFit, locale) : noFitText(y),
                            several);
        lines << ofBody(name, xFit ? lineEquation(x, *xFit, locale) : noFitText(x), several);
    }
    const QString newline = QStringLiteral("\n");
    showText(acceleration_, QCoreApplication::translate("tavo::DiagramWindow", "Beschleunigung"),
             accelerations.join(newline));
    showText(yEquation_, QCoreApplication::translate("tavo::DiagramWindow", "Parabel"),
             parabolas.join(newline));
    showText(xEquation_, QCoreApplication::translate("tavo::DiagramWindow", "Gerade"),
             lines.join(newline));
    if (several)
        showText(momentumLabel_, QCoreApplication::translate("tavo::DiagramWindow", "Impuls"),
                 momentumText(locale));
    QString range;
    if (fitRange_) {
        range = QCoreApplication::translate("tavo::DiagramWindow",
                                            "Fit von t = %1 s bis %2 s (%3 Punkte)")
                    .arg(diagramNumber(fitRange_->first, 2, locale),
                         diagramNumber(fitRange_->second, 2, locale))
                    .arg(yFit() ? yFit()->pointCount : 0);
    } else {
        range = QCoreApplication::translate(
            "tavo::DiagramWindow", "Fit über alle Punkte; einen Zeitbereich wählen: mit der Maus "
                                   "über das Diagramm ziehen");
    }
    showText(range_, QCoreApplication::translate("tavo::DiagramWindow", "Fitbereich"), range);
    wholeRange_->setEnabled(fitRange_.has_value());
}

QString DiagramWindow::momentumText(const QLocale& locale) const {
    if (!massesKnown())
        return QCoreApplication::translate(
            "tavo::DiagramWindow",
            "Impuls und Schwerpunkt: unten die Massen aller Körper eingeben");
    QString text =
        momentum_ ? QCoreApplication::translate("tavo::DiagramWindow",
                                                "Impuls p_x = Σ m · v_x der Geraden = %1 kg·m/s")
                        .arg(diagramNumber(*momentum_, 4, locale))
                  : QCoreApplication::translate("tavo::DiagramWindow",
                                                "Impuls p_x: kein Wert, solange ein Körper "
                                                "keine Gerade hat");
    text += QStringLiteral("\n") +
            QCoreApplication::translate("tavo::DiagramWindow", "Schwerpunkt: ") +
            (centreFit_ ? lineEquation(QStringLiteral("x_S"), *centreFit_, locale)
                        : noFitText(QStringLiteral("x_S")));
    return text;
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
                throw EInOutError(
                    QCoreApplication::translate("tavo::FileErrors", "E/A-Fehler %1").arg(EIO));
            ReplaceFileContents(saveDialog_.fileName, bytes);
        },
        [this](const CaughtError& error) {
            dialogs_.showError(this, errorCaption_, errorDisplayText(error.message));
        });
}

} // namespace tavo
