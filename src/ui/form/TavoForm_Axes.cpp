// Turned axes: "Achsen drehen" takes a second point of the X axis, or the angle is typed; the
// turned system is drawn over the video in place of the upright axis lines.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/VideoPanel.h"
#include "ui/overlays/AxesOverlay.h"
#include "ui/overlays/PivotOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tavo;

// In the free space of the set-up page between "Set t=0" and "Marker unsichtbar".
void TTavoForm::createAxesControls() {
    DrehenButton =
        makeButton(SetTabSheet, "DrehenButton", QRect(16, 248, 113, 25), tr("Achsen drehen"));
    const QString turnHint =
        tr("Achsen drehen: danach einen zweiten Punkt der X-Achse anklicken, möglichst weit vom "
           "ersten entfernt (zum Beispiel am anderen Ende des Bodens)");
    DrehenButton->setToolTip(turnHint);
    DrehenButton->setAccessibleDescription(turnHint);
    WinkelLabel = makeLabel(SetTabSheet, "WinkelLabel", QRect(144, 254, 36, 13), tr("Winkel:"));
    WinkelEdit = makeEdit(SetTabSheet, "WinkelEdit", QRect(184, 250, 41, 21), QStringLiteral("0"),
                          tr("Winkel der Achsen in Grad"));
    WinkelEdit->setToolTip(tr("Winkel der X-Achse gegen die Waagerechte des Bildes "
                              "in Grad, gegen den Uhrzeigersinn; Enter übernimmt"));
    GradLabel = makeLabel(SetTabSheet, "GradLabel", QRect(228, 254, 8, 13), QStringLiteral("°"));
    Achsen = named(new AxesOverlay(this), "Achsen");
    Achsen->cover(VideoPanel);
    Achsen->hide();
    // A pendulum's pivot, in the free row below "Lupe".
    Drehpunkt = makePivotControls(SetTabSheet, QPoint(16, 360));
    DrehpunktMarke = named(new PivotOverlay(this), "DrehpunktMarke");
    DrehpunktMarke->cover(VideoPanel);
    DrehpunktMarke->hide();
}

void TTavoForm::connectAxes() {
    connect(DrehenButton, &QPushButton::clicked, this, handlerOf(&TTavoForm::DrehenButtonClick));
    connect(WinkelEdit, &QLineEdit::editingFinished, this, handlerOf(&TTavoForm::WinkelEditDone));
    connect(&session_, &MeasurementSession::axisAngleChanged, this, [this] {
        showTurnedAxes();
        Achsen->raise(); // a new angle is shown like a placed axis
    });
    connect(&session_, &MeasurementSession::calibrationPointPlaced, this,
            [this](CalibrationStep step) {
                if (step == CalibrationStep::XAxis || step == CalibrationStep::YAxis) {
                    showTurnedAxes();
                    Achsen->raise();
                }
            });
    connect(Drehpunkt.button, &QPushButton::clicked, this,
            [this] { guarded([this] { session_.armClick(cmPivot); }); });
    connect(&session_, &MeasurementSession::pivotChanged, this, [this] {
        Drehpunkt.showPlaced(session_.pivot().has_value());
        DrehpunktMarke->setPivot(session_.pivot(), session_.filmScale());
        DrehpunktMarke->setVisible(session_.pivot().has_value());
        DrehpunktMarke->raise(); // a placed pivot is shown like a placed mark
        showPointsInDiagram();
    });
}

void TTavoForm::DrehenButtonClick() {
    if (!session_.isDone(CalibrationStep::XAxis))
        throw EMeasureError(tr("Erst die X-Achse setzen, dann die Achsen drehen"));
    session_.armClick(cmTurnXAxis);
}

void TTavoForm::WinkelEditDone() {
    // Leaving the field untouched keeps the angle a second point gave, finer than its text.
    if (!WinkelEdit->isModified())
        return;
    WinkelEdit->setModified(false);
    const QString text = WinkelEdit->text().trimmed();
    session_.setAxisAngleDegrees(text.isEmpty() ? 0.0L : ParseDecimalText(text));
    showTurnedAxes();
}

// While the axes are turned the overlay draws them and the upright axis lines step aside; it
// lies among the markers, so whatever hides them (the video brought to the front) hides it too.
void TTavoForm::showTurnedAxes() {
    const long double degrees = session_.axisAngleDegrees();
    const bool turned = degrees != 0;
    Achsen->setAxes(session_.panelPointOf(session_.xAxisPlace()),
                    session_.panelPointOf(session_.yAxisPlace()), double(degrees));
    Achsen->setVisible(turned && session_.isDone(CalibrationStep::XAxis));
    XPanel->setVisible(!turned);
    YPanel->setVisible(!turned);
    if (!WinkelEdit->hasFocus())
        WinkelEdit->setText(turned ? FormatMeasurement(degrees, LocaleDecimalSeparator())
                                   : QStringLiteral("0"));
}
