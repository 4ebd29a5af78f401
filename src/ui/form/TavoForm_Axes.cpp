// Turned axes: "Achsen drehen" takes a second point of the X axis, or the angle is typed; the
// turned system is drawn over the video in place of the upright axis lines.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "ui/controls/AxisTurnControls.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/VideoPanel.h"
#include "ui/overlays/AxesOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tavo;

// In the free space of the set-up page between "Set t=0" and "Marker unsichtbar".
void TTavoForm::createAxesControls() {
    Drehen = new AxisTurnControls(SetTabSheet);
    Achsen = named(new AxesOverlay(this), "Achsen");
    Achsen->cover(VideoPanel);
    Achsen->hide();
}

void TTavoForm::connectAxes() {
    connect(Drehen, &AxisTurnControls::turnChosen, this, handlerOf(&TTavoForm::DrehenButtonClick));
    connect(Drehen, &AxisTurnControls::angleTyped, this,
            [this](const QString& text) { guarded([&] { WinkelEditDone(text); }); });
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
}

void TTavoForm::DrehenButtonClick() {
    if (!session_.isDone(CalibrationStep::XAxis))
        throw EMeasureError(tr("Erst die X-Achse setzen, dann die Achsen drehen"));
    session_.armClick(cmTurnXAxis);
}

void TTavoForm::WinkelEditDone(const QString& typed) {
    const QString text = typed.trimmed();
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
    Drehen->showAngle(turned ? FormatMeasurement(degrees, LocaleDecimalSeparator())
                             : QStringLiteral("0"));
}
