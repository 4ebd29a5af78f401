/*
 * Draws the recorded points over time, with fitted curves, their equations and quantities derived
 * from them. The setters store their input and call refresh(), which rebuilds the series and fits
 * from points_ and bodies_, then runs showCentreAndMomentum(), showExtra() and showResults() in
 * that order, as each uses results of the steps before. The vectors of fits and curves run
 * parallel to bodies_, index for index. Typed names and masses are not stored here but go out as
 * signals, and bodies_ changes in setBodies(). Copying uses the series the last refresh() left in
 * shown_.
 */
#include "ui/diagram/DiagramWindow.h"

#include "core/BodyMotion.h"
#include "core/DerivedSeries.h"
#include "core/Errors.h"
#include "data/ReplaceFile.h"
#include "ui/diagram/DiagramText.h"
#include "ui/diagram/FitText.h"
#include "ui/diagram/MotionChart.h"
#include "ui/dialogs/ReportErrors.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <map>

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

// The models in the order of the choices.
const FitModel kModels[] = {FitModel::Line, FitModel::Parabola, FitModel::Harmonic,
                            FitModel::DampedOscillation, FitModel::ExponentialApproach};

QString modelName(FitModel model) {
    switch (model) {
    case FitModel::Line:
        return QCoreApplication::translate("tavo::DiagramWindow", "Gerade");
    case FitModel::Parabola:
        return QCoreApplication::translate("tavo::DiagramWindow", "Parabel");
    case FitModel::Harmonic:
        return QCoreApplication::translate("tavo::DiagramWindow", "Harmonische Schwingung");
    case FitModel::DampedOscillation:
        return QCoreApplication::translate("tavo::DiagramWindow", "Gedämpfte Schwingung");
    case FitModel::ExponentialApproach:
        return QCoreApplication::translate("tavo::DiagramWindow", "Exponentielle Annäherung");
    }
    return QString();
}

// Each entry carries its model's number as item data, with −1 for no fit, and chosenModel() reads
// that data instead of the position. The start choices in buildChoices() do go by position, so a
// new order of kModels has to be followed there.
QComboBox* modelChoice(QWidget* parent, const QString& objectName, bool withNone) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    if (withNone)
        box->addItem(QCoreApplication::translate("tavo::DiagramWindow", "Kein Fit"), -1);
    for (FitModel model : kModels)
        box->addItem(modelName(model), int(model));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

std::optional<FitModel> chosenModel(const QComboBox* box) {
    const int model = box->currentData().toInt();
    return model < 0 ? std::nullopt : std::optional<FitModel>(FitModel(model));
}

// The further quantities in the order of their choice.
enum class Extra { None, Velocities, Accelerations, Energies, Angle };

// The lines a fit shows: today's texts for the line and the parabola, the parameters of the
// other models, or why there is no curve.
QString curveLines(const QString& name, const QString& unit, const FittedCurve& curve,
                   const QLocale& locale) {
    // A curve with a polynomial is a line or a parabola and gets its equation. Those two models
    // without a polynomial had no usable points, so the missing fit is reported. The remaining
    // models either tell why they did not converge or list their parameters.
    if (curve.polynomial) {
        if (curve.model == FitModel::Line)
            return lineEquation(name, *curve.polynomial, locale);
        return parabolaEquation(name, *curve.polynomial, locale) + QStringLiteral("\n") +
               accelerationText(name, *curve.polynomial, locale);
    }
    if (curve.model == FitModel::Line || curve.model == FitModel::Parabola)
        return noFitText(name);
    if (!curve.converged())
        return notConvergedText(name, curve.outcome);
    return curveTexts(name, unit, curve, locale).join(QStringLiteral("\n"));
}

// Both ends belong to the range, and no range lets every time through.
bool inRange(const std::optional<std::pair<double, double>>& range, double t) {
    return !range || (t >= range->first && t <= range->second);
}

} // namespace

DiagramWindow::DiagramWindow(DialogSeam& dialogs, QString errorCaption, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), errorCaption_(std::move(errorCaption)) {
    // The settings of the save dialog are kept in a member, so the file name in it lives on
    // between two saves.
    setWindowTitle(QCoreApplication::translate("tavo::DiagramWindow", "Diagramm"));
    saveDialog_.title = QCoreApplication::translate("tavo::DiagramWindow", "Diagramm speichern");
    saveDialog_.filter = QCoreApplication::translate("tavo::DiagramWindow", "PNG-Bild (*.png)");
    saveDialog_.defaultSuffix = QStringLiteral("png");
    saveDialog_.save = true;

    // Charts and result labels sit in a widget of their own because picture() grabs exactly this
    // widget. Whatever is added to the window outside it, such as buttons and input fields, does
    // not appear in the saved image. The filled background gives that image a ground of its own.
    content_ = new QWidget(this);
    content_->setAutoFillBackground(true);
    yChart_ = new MotionChart(QStringLiteral("y"),
                              QCoreApplication::translate("tavo::DiagramWindow", "Parabel (Fit)"),
                              content_, QStringLiteral("mm"), true);
    xChart_ = new MotionChart(QStringLiteral("x"),
                              QCoreApplication::translate("tavo::DiagramWindow", "Gerade (Fit)"),
                              content_, QStringLiteral("mm"), true);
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
    // The momentum chart exists from the start but stays hidden until showCentreAndMomentum()
    // finds the masses of all bodies; so the other methods can use the pointer without a test.
    pChart_ = new MotionChart(QStringLiteral("p_x"), QString(), content_, QStringLiteral("kg·m/s"));
    pChart_->setObjectName(QStringLiteral("pChart"));
    pChart_->chart()->legend()->hide(); // its axis names its one series
    pChart_->hide();
    momentumLabel_ = resultLabel(content_, QStringLiteral("momentum"));
    momentumLabel_->hide();
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(6, 6, 6, 6);
    // Each chart reports clicks and drags to the same places, so a time range dragged in one chart
    // governs the fits of all of them.
    for (MotionChart* chart : {yChart_, xChart_, pChart_}) {
        chart->setToolTip(chartTip);
        chart->setMinimumSize(360, chart == pChart_ ? 170 : 200);
        contentLayout->addWidget(chart, 1);
        connect(chart, &MotionChart::pointClicked, this, &DiagramWindow::pointClicked);
        connect(chart, &MotionChart::rangeDragged, this, &DiagramWindow::setFitRange);
    }
    // This chart is only the first holder of its place in the layout: showExtraChoice() replaces
    // it with a new one at each change of the choice. Tooltip, minimum size and connections set
    // here must therefore be set there as well.
    extraChart_ = new MotionChart(QStringLiteral("v"), QString(), content_, QStringLiteral("mm/s"));
    extraChart_->setObjectName(QStringLiteral("extraChart"));
    extraChart_->setToolTip(chartTip);
    extraChart_->setMinimumSize(360, 170);
    extraChart_->hide();
    contentLayout->addWidget(extraChart_, 1);
    connect(extraChart_, &MotionChart::pointClicked, this, &DiagramWindow::pointClicked);
    connect(extraChart_, &MotionChart::rangeDragged, this, &DiagramWindow::setFitRange);
    extraText_ = resultLabel(content_, QStringLiteral("extraText"));
    extraText_->hide();
    for (QLabel* label :
         {acceleration_, yEquation_, xEquation_, extraText_, momentumLabel_, range_})
        contentLayout->addWidget(label);

    // Empty for now; rebuildBodyPanel() fills the grid once there are several bodies.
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
    auto* choices = new QHBoxLayout;
    // Has to come before energyPanel_ is added below and before the first refresh(), because it
    // creates that panel and the choice boxes which refresh() reads.
    buildChoices(choices);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(content_, 1);
    layout->addWidget(bodyPanel_);
    layout->addLayout(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(choices);
    choices->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(energyPanel_);

    auto* copy = new QShortcut(QKeySequence::Copy, this);
    copy->setObjectName(QStringLiteral("copySeries"));
    connect(copy, &QShortcut::activated, this, &DiagramWindow::copyShownSeries);

    connect(velocities_, &QCheckBox::toggled, this, [this](bool shown) {
        yChart_->setVelocitiesShown(shown);
        xChart_->setVelocitiesShown(shown);
        refresh(); // what Ctrl+C copies
    });
    velocities_->setAccessibleName(velocities_->text());
    connect(wholeRange_, &QPushButton::clicked, this, &DiagramWindow::clearFitRange);
    connect(save_, &QPushButton::clicked, this, &DiagramWindow::saveDiagram);
    // The row of choices below the buttons comes on top of the diagram's height of old.
    resize(560, 640 + choices->sizeHint().height() + layout->spacing());
    // The first pass runs without recorded points and brings labels and buttons into their
    // starting state.
    refresh();
}

void DiagramWindow::buildChoices(QHBoxLayout* row) {
    yModel_ = modelChoice(this, QStringLiteral("yModel"), false);
    // Position 1 in kModels is the parabola, position 0 below the line. With these two models
    // refresh() hands the charts its polynomial fits; any other choice makes it compute a separate
    // curve.
    yModel_->setCurrentIndex(1);
    yModel_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Fit-Modell für y(t)"));
    yModel_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow", "Die Kurve, die an y(t) angepasst wird, mit ihren Parametern"));
    xModel_ = modelChoice(this, QStringLiteral("xModel"), false);
    xModel_->setCurrentIndex(0);
    xModel_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Fit-Modell für x(t)"));
    xModel_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow", "Die Kurve, die an x(t) angepasst wird, mit ihren Parametern"));
    extraChoice_ = new QComboBox(this);
    extraChoice_->setObjectName(QStringLiteral("extraChoice"));
    // The order must match the enum Extra, since showExtraChoice() and showExtra() cast the
    // current index straight to it: index 3 is Energies, index 4 is Angle. A new quantity needs
    // its entry at the same position in both, and in the table kinds too.
    for (const char* text : {QT_TRANSLATE_NOOP("tavo::DiagramWindow", "Keine weitere Größe"),
                             QT_TRANSLATE_NOOP("tavo::DiagramWindow", "Geschwindigkeiten"),
                             QT_TRANSLATE_NOOP("tavo::DiagramWindow", "Beschleunigungen"),
                             QT_TRANSLATE_NOOP("tavo::DiagramWindow", "Energien"),
                             QT_TRANSLATE_NOOP("tavo::DiagramWindow", "Winkel φ(t)")})
        extraChoice_->addItem(QCoreApplication::translate("tavo::DiagramWindow", text));
    extraChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A combo box uses a QStandardItemModel unless given another, which allows a single entry to
    // be disabled. setPivot() enables the angle again.
    if (auto* items = qobject_cast<QStandardItemModel*>(extraChoice_->model()))
        items->item(int(Extra::Angle))->setEnabled(false); // until a pivot is given
    extraChoice_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Weiteres Diagramm"));
    extraChoice_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow",
        "Ein weiteres Diagramm: Geschwindigkeiten, Beschleunigungen (zentrale Differenzen), "
        "Energien (mit Masse und g) oder der Winkel um den Drehpunkt"));
    extraModel_ = modelChoice(this, QStringLiteral("extraModel"), true);
    extraModel_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Fit-Modell im weiteren Diagramm"));
    extraModel_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow", "Die Kurve, die an die erste Größe des weiteren Diagramms "
                               "angepasst wird"));
    extraModel_->hide();
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    row->addWidget(label(QStringLiteral("y(t):"), yModel_));
    row->addWidget(yModel_);
    row->addWidget(label(QStringLiteral("x(t):"), xModel_));
    row->addWidget(xModel_);
    row->addWidget(extraChoice_);
    row->addWidget(extraModel_);
    row->addStretch(1);

    energyPanel_ = new QWidget(this);
    energyPanel_->setObjectName(QStringLiteral("energyPanel"));
    auto* energyRow = new QHBoxLayout(energyPanel_);
    energyRow->setContentsMargins(6, 0, 6, 0);
    energyMass_ = new QLineEdit(energyPanel_);
    energyMass_->setObjectName(QStringLiteral("energyMass"));
    energyMass_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Masse des Körpers in g"));
    energyMass_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow", "Masse in g, für die Energien; leer: unbekannt"));
    energyMass_->setPlaceholderText(QCoreApplication::translate("tavo::DiagramWindow", "Masse"));
    energyMass_->setMaximumWidth(90);
    // The field starts with the value the energies are computed with, so display and calculation
    // agree before anything is typed.
    gravity_ = new QLineEdit(diagramNumber(gravityValue_, 2, QLocale()), energyPanel_);
    gravity_->setObjectName(QStringLiteral("gravity"));
    gravity_->setAccessibleName(
        QCoreApplication::translate("tavo::DiagramWindow", "Fallbeschleunigung g in m/s²"));
    gravity_->setToolTip(QCoreApplication::translate(
        "tavo::DiagramWindow", "g für die Lageenergie m·g·y, in m/s²; leer: 9,81 m/s²"));
    gravity_->setMaximumWidth(90);
    energyRow->addWidget(
        label(QCoreApplication::translate("tavo::DiagramWindow", "Masse:"), energyMass_));
    energyRow->addWidget(energyMass_);
    energyRow->addWidget(new QLabel(QStringLiteral("g"), energyPanel_));
    energyRow->addSpacing(12);
    energyRow->addWidget(label(QStringLiteral("g ="), gravity_));
    energyRow->addWidget(gravity_);
    energyRow->addWidget(new QLabel(QStringLiteral("m/s²"), energyPanel_));
    energyRow->addStretch(1);
    energyPanel_->hide();

    // The boxes are connected only now, after their start choices were set. Connected earlier,
    // setCurrentIndex() above would have run refresh() while some of the widgets it reads did not
    // exist yet.
    for (QComboBox* box : {yModel_, xModel_, extraModel_})
        connect(box, &QComboBox::currentIndexChanged, this, &DiagramWindow::refresh);
    connect(extraChoice_, &QComboBox::currentIndexChanged, this, &DiagramWindow::showExtraChoice);
    // editingFinished comes with the Enter key and also when the field loses the focus, so both
    // handlers must cope with being called for an unchanged text.
    connect(energyMass_, &QLineEdit::editingFinished, this, &DiagramWindow::energyMassTyped);
    connect(gravity_, &QLineEdit::editingFinished, this, &DiagramWindow::gravityTyped);
}

// Runs when another further quantity is chosen: a new chart takes the old one's place, the widgets
// belonging to the choice are shown or hidden, the window grows if needed, and refresh() fills the
// new chart, which starts without data.
void DiagramWindow::showExtraChoice() {
    const Extra extra = Extra(extraChoice_->currentIndex());
    struct Kind {
        const char* coordinate;
        const char* unit;
    };
    // Indexed by Extra. The first row belongs to None; its chart is made all the same but stays
    // hidden, so extraChart_ always points to a chart.
    const Kind kinds[] = {{"v", "mm/s"}, {"v", "mm/s"}, {"a", "mm/s²"}, {"E", "J"}, {"φ", "°"}};
    const Kind& kind = kinds[int(extra)];
    // The chart's axis names its quantity: a chart of its own for each.
    auto* chart = new MotionChart(QString::fromUtf8(kind.coordinate), QString(), content_,
                                  QString::fromUtf8(kind.unit));
    chart->setObjectName(QStringLiteral("extraChart"));
    chart->setToolTip(extraChart_->toolTip());
    chart->setMinimumSize(360, 170);
    connect(chart, &MotionChart::pointClicked, this, &DiagramWindow::pointClicked);
    connect(chart, &MotionChart::rangeDragged, this, &DiagramWindow::setFitRange);
    // The layout hands back the old chart's item, which is the caller's to delete.
    delete content_->layout()->replaceWidget(extraChart_, chart);
    // The old chart is out of the layout by now. extraChart_ must point to the new one before
    // refresh() runs, because the chart methods there go through this pointer.
    delete extraChart_;
    extraChart_ = chart;
    const bool shown = extra != Extra::None;
    extraChart_->setVisible(shown);
    // This is provisional: the refresh() at the end hides the label again if showExtra() has no
    // text for it.
    extraText_->setVisible(shown);
    extraModel_->setVisible(shown);
    energyPanel_->setVisible(extra == Extra::Energies);
    // This field stands for the mass of a single body. With several bodies the masses are typed in
    // the rows of the body panel, so the field is emptied and locked.
    energyMass_->setEnabled(!severalBodies());
    energyMass_->setText(severalBodies() ? QString()
                                         : massText(bodies_.front().massGrams, QLocale()));
    if (shown) {
        const QRect room = screen() ? screen()->availableGeometry() : QRect();
        // The window grows to what its contents now ask for, but stays 40 px below the free screen
        // height. With 1040 px free, a window of 700 whose contents want 900 becomes 900; if they
        // want 1200, it becomes 1000.
        const int wanted = std::max(height(), sizeHint().height());
        if (room.isValid())
            resize(width(), std::min(wanted, room.height() - 40));
    }
    refresh();
}

void DiagramWindow::setPivot(std::optional<QPointF> pivot) {
    if (pivot_ == pivot)
        return;
    pivot_ = pivot;
    // The angle can be chosen only about a pivot.
    if (auto* items = qobject_cast<QStandardItemModel*>(extraChoice_->model()))
        items->item(int(Extra::Angle))->setEnabled(pivot_.has_value());
    // No other quantity depends on the pivot, so the recalculation is spared for them.
    if (Extra(extraChoice_->currentIndex()) == Extra::Angle)
        refresh();
}

void DiagramWindow::energyMassTyped() {
    std::optional<double> grams;
    const std::optional<double> old = bodies_.front().massGrams;
    if (!readMassText(energyMass_->text(), QLocale(), grams)) {
        // The typed text is kept for the message before setText() overwrites it. The old mass goes
        // back in before the dialog opens, because the dialog takes the focus and so ends the
        // editing again; that second call must find a valid text.
        const QString typed = energyMass_->text();
        energyMass_->setText(massText(old, QLocale()));
        dialogs_.showError(
            this, errorCaption_,
            QCoreApplication::translate("tavo::DiagramWindow",
                                        "\"%1\" ist keine Masse in g. Eine Zahl größer als 0 "
                                        "eingeben, oder nichts, wenn sie unbekannt ist.")
                .arg(typed));
        return;
    }
    // Body 0 is the single body this field is enabled for. Comparing the optionals covers clearing
    // as well: an emptied field sends no mass if one was known, and nothing if none was.
    if (grams != old)
        emit bodyMassTyped(0, grams);
}

void DiagramWindow::gravityTyped() {
    std::optional<double> g;
    // The rules for a mass fit g too: empty is allowed, otherwise a finite number above zero. The
    // name grams in that method has no bearing on the unit here.
    if (!readMassText(gravity_->text(), QLocale(), g)) {
        const QString typed = gravity_->text();
        gravity_->setText(diagramNumber(gravityValue_, 2, QLocale()));
        dialogs_.showError(this, errorCaption_,
                           QCoreApplication::translate(
                               "tavo::DiagramWindow",
                               "\"%1\" ist keine Fallbeschleunigung in m/s². Eine Zahl größer "
                               "als 0 eingeben, oder nichts für 9,81 m/s².")
                               .arg(typed));
        return;
    }
    // An emptied field means the default, which is then written into the field so that the value
    // in use can be seen.
    const double value = g.value_or(9.81);
    if (!g)
        gravity_->setText(diagramNumber(value, 2, QLocale()));
    if (value == gravityValue_)
        return;
    gravityValue_ = value;
    refresh();
}

void DiagramWindow::setPoints(std::vector<DiagramPoint> points) {
    points_ = std::move(points);
    // A range belongs to the points it was dragged over. Once they are all gone it is dropped, so
    // that the next points are fitted over their whole time.
    if (points_.empty())
        fitRange_.reset();
    refresh();
}

void DiagramWindow::setBodies(std::vector<DiagramBody> bodies) {
    // bodies_ must never become empty here, since the mass field reads its front(). An empty list
    // is replaced by one nameless body without a mass.
    if (bodies.empty())
        bodies.emplace_back();
    const auto same = [](const DiagramBody& a, const DiagramBody& b) {
        return a.name == b.name && a.colour == b.colour && a.massGrams == b.massGrams;
    };
    // Every recorded point hands the bodies over again; they seldom change.
    if (std::equal(bodies.begin(), bodies.end(), bodies_.begin(), bodies_.end(), same))
        return;
    // The rows are rebuilt only when their number changes. Rebuilding deletes the input fields and
    // with them the focus and any half-typed text; for a new name, colour or mass
    // showBodiesInPanel() updates the existing rows.
    const bool rebuild = bodies.size() != bodies_.size();
    bodies_ = std::move(bodies);
    if (rebuild)
        rebuildBodyPanel();
    showBodiesInPanel();
    energyMass_->setEnabled(!severalBodies());
    // A field being edited keeps its text; otherwise a newly recorded point that brings changed
    // bodies along could overwrite what is being typed.
    if (!energyMass_->hasFocus())
        energyMass_->setText(severalBodies() ? QString()
                                             : massText(bodies_.front().massGrams, QLocale()));
    refresh();
}

void DiagramWindow::setCurrentFrame(int frame) {
    for (MotionChart* chart : {yChart_, xChart_, pChart_, extraChart_})
        chart->setCurrentFrame(frame);
}

// Expects the earlier time first: a point counts if its t lies from firstT to lastT inclusive, so
// swapped ends would let none through. The range limits the fits only; the charts go on showing
// the points outside it.
void DiagramWindow::setFitRange(double firstT, double lastT) {
    fitRange_ = std::make_pair(firstT, lastT);
    refresh();
}

void DiagramWindow::clearFitRange() {
    fitRange_.reset();
    refresh();
}

bool DiagramWindow::massesKnown() const {
    // One unknown mass among several bodies is enough for false, and a single body gives false
    // too. Callers rely on a true result to read each massGrams without a further test.
    return severalBodies() && std::all_of(bodies_.begin(), bodies_.end(), [](const DiagramBody& b) {
               return b.massGrams && *b.massGrams > 0;
           });
}

// A row per body: its colour, its name and its mass in g.
void DiagramWindow::rebuildBodyPanel() {
    // Deleting a child widget also takes it out of the grid, so the rows can be filled anew from
    // 0. The pointer lists are cleared right after, as their fields no longer exist.
    for (QWidget* child : bodyPanel_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    nameEdits_.clear();
    massEdits_.clear();
    bodyPanel_->setVisible(severalBodies());
    if (!severalBodies())
        return;
    // The row, the position in both edit lists and the index in bodies_ are the same number i; the
    // object names and spoken texts count from 1, so body 0 is row "bodyName1".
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
        // The index is captured by value, as the loop variable is gone when the signal comes. It
        // stays right because a change in the number of bodies rebuilds the rows and their
        // connections.
        connect(name, &QLineEdit::editingFinished, this, [this, i] { nameTyped(i); });
        connect(mass, &QLineEdit::editingFinished, this, [this, i] { massTyped(i); });
        nameEdits_.push_back(name);
        massEdits_.push_back(mass);
    }
    bodyGrid_->setColumnStretch(1, 1);
}

void DiagramWindow::showBodiesInPanel() {
    // Without rows, as for a single body, the loop does nothing. The swatch is found by the object
    // name rebuildBodyPanel() gave it, so the two name patterns must stay alike.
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
    // A body cannot lose its name: blank input brings the old one back. A changed name is only
    // reported, without the spaces around it, and bodies_ keeps the old one until setBodies()
    // brings another.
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
    // An emptied field counts as a change if a mass was known before; the signal then carries no
    // value, which means unknown.
    if (grams != old)
        emit bodyMassTyped(body, grams);
}

// Recomputes the whole window from the stored state instead of updating parts of it, so each
// setter can simply call it after a change.
void DiagramWindow::refresh() {
    const bool several = severalBodies();
    // The points are sorted by body first, keeping their recorded order within each. A point with
    // a body index outside bodies_ is left out, which keeps the indexing below within bounds.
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
    // These lists gain one entry per body in the loop below, even if a fit failed, so that
    // showResults() can index them by body. Left uncleared they would keep the entries of the
    // previous pass in front.
    xFits_.clear();
    yFits_.clear();
    xCurves_.clear();
    yCurves_.clear();
    shown_.clear();
    // The boxes for x and y have no entry for no fit; the fallback merely turns the optional into
    // a plain model.
    const FitModel xModel = chosenModel(xModel_).value_or(FitModel::Line);
    const FitModel yModel = chosenModel(yModel_).value_or(FitModel::Parabola);
    std::vector<ShownSeries> shownVelocities;
    for (size_t b = 0; b < bodies_.size(); ++b) {
        std::vector<MotionChart::Point> xs, ys;
        // Two sets are kept side by side: the complete one feeds the velocities and the copied
        // table, the fitted one holds just the points inside the chosen range. With a range of 0.2
        // to 0.4 s, points at 0.1, 0.2, 0.3 and 0.5 s give four and two entries.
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
        // The line is fitted even if another model is chosen for x, because the total momentum is
        // made from the slopes of these lines.
        xFits_.push_back(FitLine(xFitted));
        yFits_.push_back(FitParabola(yFitted));
        // Another model than the line and the parabola of old: its curve is drawn instead.
        xCurves_.push_back(xModel == FitModel::Line ? std::nullopt
                                                    : std::optional(FitCurve(xFitted, xModel)));
        yCurves_.push_back(yModel == FitModel::Parabola ? std::nullopt
                                                        : std::optional(FitCurve(yFitted, yModel)));
        const QString name = several ? bodies_[b].name : QString();
        // The differences use all points, so choosing a fit range does not change the velocities
        // shown at its edges.
        std::vector<TimedValue> vx = CentralDifferences(xAll), vy = CentralDifferences(yAll);
        // A chart receives either the polynomial fit or the curve of another model, not both, so a
        // single fitted curve is drawn for each body.
        xSeries.push_back({name, bodies_[b].colour, xs,
                           xCurves_.back() ? std::nullopt : xFits_.back(), vx, xCurves_.back()});
        ySeries.push_back({name, bodies_[b].colour, ys,
                           yCurves_.back() ? std::nullopt : yFits_.back(), vy, yCurves_.back()});
        const QString prefix = several ? name + QStringLiteral(": ") : QString();
        // The copied table follows the order of these entries: y and x body by body, then the
        // velocities of all bodies if ticked, and last what showExtra() appends. The number at the
        // end gives the decimals.
        shown_.push_back({prefix + QStringLiteral("y / mm"), yAll, 2});
        shown_.push_back({prefix + QStringLiteral("x / mm"), xAll, 2});
        shownVelocities.push_back({prefix + QStringLiteral("v_y / mm/s"), vy, 1});
        shownVelocities.push_back({prefix + QStringLiteral("v_x / mm/s"), vx, 1});
    }
    if (velocities_->isChecked())
        shown_.insert(shown_.end(), shownVelocities.begin(), shownVelocities.end());
    xChart_->setBodies(xSeries);
    yChart_->setBodies(ySeries);
    // Needs xFits_ complete, for the momentum of the lines. showExtra() follows because it appends
    // its series to shown_, and showResults() comes last because it puts the centre's fit and the
    // momentum into words.
    showCentreAndMomentum(ofBody);
    showExtra(ofBody);
    // All charts get the same time span, taken over all bodies and regardless of the fit range, so
    // that equal times stand below one another.
    if (!points_.empty())
        for (MotionChart* chart : {xChart_, yChart_, pChart_, extraChart_})
            chart->setTimeRange(first, last);
    showResults();
}

// With the masses of all bodies: the centre of mass in both charts, with a straight line fitted
// to its x(t), and the total momentum p_x(t) in a chart of its own.
void DiagramWindow::showCentreAndMomentum(const std::vector<std::vector<DiagramPoint>>& ofBody) {
    const bool known = massesKnown();
    std::vector<MotionChart::Point> xCentre, yCentre, momentum;
    // Cleared first, so that after a mass has been removed no result of an earlier pass remains.
    centreFit_.reset();
    momentum_.reset();
    if (known) {
        std::vector<BodyPath> paths;
        std::vector<double> masses;
        for (size_t b = 0; b < bodies_.size(); ++b) {
            // Reading the mass without a test is allowed here because massesKnown() has found one
            // for each body.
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
            // The centre is drawn over its whole time, while its line uses the chosen range only,
            // like the lines of the bodies.
            if (!fitRange_ || (s.t >= fitRange_->first && s.t <= fitRange_->second))
                centreFitted.push_back({s.t, s.x});
        }
        centreFit_ = FitLine(centreFitted);
        for (const FrameValue& p : TotalMomentumX(paths))
            momentum.push_back({p.frame, p.t, p.value});
        // This single value comes from the slopes of the fitted lines, whereas the chart's p_x(t)
        // above comes from the recorded points; so the two need not agree exactly.
        momentum_ = MomentumOfLines(masses, xFits_);
    }
    // Without all masses the lists are still empty, which replaces any centre handed over before.
    xChart_->setCentre(xCentre);
    yChart_->setCentre(yCentre);
    pChart_->setBodies({{QCoreApplication::translate("tavo::DiagramWindow", "p_x gesamt"),
                         QColor(40, 40, 40),
                         momentum,
                         {},
                         {},
                         {}}});
    // isVisibleTo() tells whether the chart would be seen if the window were open. isVisible() is
    // false for everything in a closed window, so with it the sizes below would be set again at
    // each refresh(). As it is, they change only when the chart comes or goes.
    if (known != pChart_->isVisibleTo(this)) {
        pChart_->setVisible(known);
        for (MotionChart* chart : {yChart_, xChart_})
            chart->setMinimumHeight(known ? 170 : 200);
        // The third chart takes room of its own, as far as the screen has it.
        const QRect room = screen() ? screen()->availableGeometry() : QRect();
        // With a window of 700, contents wanting 650 and 1040 px of free screen, the window grows
        // to 820; with only 768 px free it gets 728. When the chart goes, the height stays.
        const int wanted = std::max(height(), sizeHint().height() + 170);
        if (known && room.isValid())
            resize(width(), std::min(wanted, room.height() - 40));
    }
    // Shown for several bodies even without their masses, as the text then tells what has to be
    // typed in.
    momentumLabel_->setVisible(severalBodies());
}

void DiagramWindow::showResults() {
    const QLocale locale;
    const QString y = QStringLiteral("y"), x = QStringLiteral("x");
    const bool several = severalBodies();
    // One entry per body in each list, joined to lines at the end; with several bodies ofBody()
    // puts the name in front, so that the lines can be told apart.
    QStringList accelerations, parabolas, lines;
    for (size_t b = 0; b < bodies_.size(); ++b) {
        const QString& name = bodies_[b].name;
        const std::optional<PolynomialFit>& yFit = yFits_[b];
        const std::optional<PolynomialFit>& xFit = xFits_[b];
        // A curve here means that a model other than the parabola is chosen. The parabola fit
        // exists all the same, but its acceleration is not shown beside a curve it does not belong
        // to.
        if (yCurves_[b]) {
            accelerations << ofBody(
                name,
                QCoreApplication::translate("tavo::DiagramWindow", "a_y: nur mit dem Fit Parabel"),
                several);
            parabolas << ofBody(name, curveLines(y, QStringLiteral("mm"), *yCurves_[b], locale),
                                several);
        } else {
            accelerations << ofBody(name,
                                    yFit ? accelerationText(y, *yFit, locale)
                                         : QCoreApplication::translate("tavo::DiagramWindow",
                                                                       "a_y: kein Wert ohne Fit"),
                                    several);
            parabolas << ofBody(name, yFit ? parabolaEquation(y, *yFit, locale) : noFitText(y),
                                several);
        }
        if (xCurves_[b])
            lines << ofBody(name, curveLines(x, QStringLiteral("mm"), *xCurves_[b], locale),
                            several);
        else
            lines << ofBody(name, xFit ? lineEquation(x, *xFit, locale) : noFitText(x), several);
    }
    const QString newline = QStringLiteral("\n");
    showText(acceleration_, QCoreApplication::translate("tavo::DiagramWindow", "Beschleunigung"),
             accelerations.join(newline));
    const FitModel yModel = chosenModel(yModel_).value_or(FitModel::Parabola);
    const FitModel xModel = chosenModel(xModel_).value_or(FitModel::Line);
    // The legend entry follows the chosen model, as does the role in the label's accessible name
    // below, so that what is drawn, written and read aloud carries one name.
    yChart_->setFitName(yModel == FitModel::Parabola
                            ? QCoreApplication::translate("tavo::DiagramWindow", "Parabel (Fit)")
                            : modelName(yModel) + QStringLiteral(" (Fit)"));
    xChart_->setFitName(xModel == FitModel::Line
                            ? QCoreApplication::translate("tavo::DiagramWindow", "Gerade (Fit)")
                            : modelName(xModel) + QStringLiteral(" (Fit)"));
    showText(yEquation_,
             yModel == FitModel::Parabola
                 ? QCoreApplication::translate("tavo::DiagramWindow", "Parabel")
                 : modelName(yModel),
             parabolas.join(newline));
    showText(xEquation_,
             xModel == FitModel::Line ? QCoreApplication::translate("tavo::DiagramWindow", "Gerade")
                                      : modelName(xModel),
             lines.join(newline));
    if (several)
        showText(momentumLabel_, QCoreApplication::translate("tavo::DiagramWindow", "Impuls"),
                 momentumText(locale));
    QString range;
    // A range from 0.2 to 0.85 s with 14 points reads "Fit von t = 0,20 s bis 0,85 s (14 Punkte)".
    // The count comes from yFit() and is 0 if that gives no fit.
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
    // The button has something to undo only while a range is set.
    wholeRange_->setEnabled(fitRange_.has_value());
}

QString DiagramWindow::momentumText(const QLocale& locale) const {
    if (!massesKnown())
        return QCoreApplication::translate(
            "tavo::DiagramWindow",
            "Impuls und Schwerpunkt: unten die Massen aller Körper eingeben");
    // With all masses known, momentum and centre can still each lack a value, independently of one
    // another; each part then says so itself instead of suppressing the other.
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

// The chart of a further quantity, its series for the copy, and the fit of its first series.
void DiagramWindow::showExtra(const std::vector<std::vector<DiagramPoint>>& ofBody) {
    const Extra extra = Extra(extraChoice_->currentIndex());
    extraCurve_.reset();
    if (extra == Extra::None)
        return;
    const bool several = severalBodies();
    const QLocale locale;
    // Each series is drawn like a body of its own, named in the legend.
    struct Series {
        QString name;
        QString unit;
        int decimals;
        std::vector<TimedValue> values;
    };
    // Holds the reason why a body has no series. Bodies missing a mass are skipped one by one, so
    // the text can stand beside the energies of the others.
    QString missing;
    std::vector<MotionChart::BodySeries> drawn;
    const QColor palette[] = {QColor(0, 150, 70), QColor(30, 90, 200), QColor(200, 30, 30)};
    for (size_t b = 0; b < bodies_.size(); ++b) {
        std::vector<BodySample> samples;
        // The derived series carry only times, while a click on a point needs its film frame. This
        // map leads back from the time to the frame; if two points share a time, the later one in
        // the list counts.
        std::map<double, int> frameAt;
        for (const DiagramPoint& p : ofBody[b]) {
            // The finer place is used here instead of x and y, because differences between
            // neighbouring points magnify rounding steps.
            samples.push_back({p.frame, p.t, p.placeX, p.placeY});
            frameAt[p.t] = p.frame;
        }
        std::vector<Series> series;
        switch (extra) {
        case Extra::Velocities: {
            MotionSeries m = DeriveMotion(samples);
            series = {{QStringLiteral("v_x"), QStringLiteral("mm/s"), 1, std::move(m.vx)},
                      {QStringLiteral("v_y"), QStringLiteral("mm/s"), 1, std::move(m.vy)},
                      {QStringLiteral("|v|"), QStringLiteral("mm/s"), 1, std::move(m.speed)}};
            break;
        }
        case Extra::Accelerations: {
            MotionSeries m = DeriveMotion(samples);
            series = {{QStringLiteral("a_x"), QStringLiteral("mm/s²"), 1, std::move(m.ax)},
                      {QStringLiteral("a_y"), QStringLiteral("mm/s²"), 1, std::move(m.ay)}};
            break;
        }
        case Extra::Energies: {
            const std::optional<double>& mass = bodies_[b].massGrams;
            if (!mass) {
                missing = QCoreApplication::translate("tavo::DiagramWindow",
                                                      "Energien: erst die Masse eingeben (in g)");
                // Leaves the switch and goes on with the next body, so nothing is drawn or copied
                // for this one.
                continue;
            }
            EnergySeries e = DeriveEnergies(samples, *mass, gravityValue_);
            series = {{QStringLiteral("E_kin"), QStringLiteral("J"), 6, std::move(e.kinetic)},
                      {QStringLiteral("E_pot"), QStringLiteral("J"), 6, std::move(e.potential)},
                      {QStringLiteral("E_ges"), QStringLiteral("J"), 6, std::move(e.total)}};
            break;
        }
        case Extra::Angle: {
            if (!pivot_) {
                missing = QCoreApplication::translate("tavo::DiagramWindow",
                                                      "φ(t): kein Drehpunkt gesetzt");
                // The pivot is shared by all bodies, so without it each of them is skipped and the
                // chart stays empty.
                continue;
            }
            PivotSeries a = DeriveAngles(samples, pivot_->x(), pivot_->y());
            series = {{QStringLiteral("φ"), QStringLiteral("°"), 3, std::move(a.angle)}};
            break;
        }
        case Extra::None:
            break;
        }
        for (size_t k = 0; k < series.size(); ++k) {
            const Series& one = series[k];
            // A single series needs no name, as the chart's axis already tells the quantity. This
            // is the case for the angle of a single body; velocities, accelerations and energies
            // bring two or three series each.
            const bool alone = !several && series.size() == 1;
            MotionChart::BodySeries body;
            body.name =
                alone ? QString()
                      : (several ? bodies_[b].name + QStringLiteral(" ") : QString()) + one.name;
            // With several bodies the colour tells the body and its shade the quantity: the first
            // series in the body's own colour, the second darker, the third lighter. A single body
            // takes a different colour for each series instead.
            body.colour = several ? (k == 0   ? bodies_[b].colour
                                     : k == 1 ? bodies_[b].colour.darker(150)
                                              : bodies_[b].colour.lighter(150))
                                  : palette[k % 3];
            std::vector<TimedValue> fitted;
            for (const TimedValue& v : one.values) {
                const auto frame = frameAt.find(v.t);
                // The frame is found only if the derived time equals a recorded one exactly;
                // otherwise the point gets −1, which stands for no frame.
                body.points.push_back({frame == frameAt.end() ? -1 : frame->second, v.t, v.value});
                if (inRange(fitRange_, v.t))
                    fitted.push_back(v);
            }
            // The first series of the first body is the one fitted.
            if (drawn.empty())
                if (const std::optional<FitModel> model = chosenModel(extraModel_)) {
                    // drawn is still empty only for the first series that is really drawn. If the
                    // first body was skipped for want of a mass, the fit therefore goes to the
                    // first series of the next body that has one.
                    extraCurve_ = FitCurve(fitted, *model);
                    body.curve = extraCurve_;
                    // Name and unit are kept at the label, because the equation is written after
                    // the loop, when this series no longer exists.
                    extraText_->setProperty("series", one.name);
                    extraText_->setProperty("unit", one.unit);
                }
            drawn.push_back(std::move(body));
            // The heading joins body, quantity and unit, for example "Körper 1: v_x / mm/s"; for a
            // single body it is just "v_x / mm/s". All values are listed, also those outside the
            // fit range.
            shown_.push_back({(several ? bodies_[b].name + QStringLiteral(": ") : QString()) +
                                  one.name + QStringLiteral(" / ") + one.unit,
                              one.values, one.decimals});
        }
    }
    // Called even with an empty list, so that series from before do not stay in the chart when a
    // mass or the pivot is missing.
    extraChart_->setBodies(drawn);
    QString text = missing;
    if (extraCurve_) {
        const QString lines =
            curveLines(extraText_->property("series").toString(),
                       extraText_->property("unit").toString(), *extraCurve_, locale);
        // A missing mass and a fit can occur together among several bodies; the hint then stands
        // above the lines of the fit.
        text = text.isEmpty() ? lines : text + QStringLiteral("\n") + lines;
    }
    showText(extraText_, extraChoice_->currentText(), text);
    // Without a fit and without a hint an empty label would only take up room.
    extraText_->setVisible(!text.isEmpty());
}

QString DiagramWindow::shownSeriesText() const {
    return seriesTable(shown_, QLocale());
}

void DiagramWindow::copyShownSeries() {
    // With no points the clipboard keeps what it holds, instead of being overwritten with an empty
    // table.
    if (points_.empty())
        return;
    QGuiApplication::clipboard()->setText(shownSeriesText());
}

QImage DiagramWindow::picture() {
    // The grab shows the content as it is laid out at the moment, so the image follows the
    // window's size and which charts are visible.
    return content_->grab().toImage();
}

void DiagramWindow::saveDiagram() {
    // An exception thrown in the first function arrives as an error in the second, which shows it
    // in the dialog.
    runReportingErrors(
        [this] {
            // Without a chosen file there is nothing to do, and no message appears.
            if (!chooseFile(dialogs_, this, saveDialog_))
                return;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            // The image is encoded in memory first. If that fails, the exception leaves before the
            // chosen file is touched, so an existing picture there is not lost.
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
