#include "ui/TavoUnit.h"

#include "data/MeasurementTable.h"
#include "ui/PageControl.h"

#include <QCloseEvent>

using namespace tavo;

namespace {
const QString kWarningTitle = QStringLiteral("Warnung");
} // namespace

void TTavoForm::AblaufTabSheetShow() {
    if (State.RecordingActive)
        return;
    Table->ResetMeasurementTable();
    HasUnexportedRows = false;
    State.ClickMode = cmRecord;
    State.RecordingActive = true;
}

void TTavoForm::StepPageControlChange() {
    if (StepPageControl->ActivePage() != AblaufTabSheet && State.RecordingActive) {
        const DialogAnswer answer = dialogs().askYesNo(
            this, kWarningTitle,
            QStringLiteral("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        if (answer == DialogAnswer::No)
            StepPageControl->SetActivePage(AblaufTabSheet);
        else
            State.RecordingActive = false;
    }
    // Whether chosen by the user or switched back to above, the recording page needs a
    // complete calibration.
    if (StepPageControl->ActivePage() == AblaufTabSheet) {
        if (InitComplete()) {
            ComputeScale();
        } else {
            dialogs().showMessage(this, applicationTitle(),
                                  QStringLiteral("Initialisierung unvollständig!"));
            StepPageControl->SetActivePage(SetTabSheet);
        }
    }
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    // Closing would lose recorded rows that no export has written yet: ask first.
    if (State.RecordingActive && HasUnexportedRows) {
        const DialogAnswer answer = dialogs().askYesNo(
            this, kWarningTitle,
            QStringLiteral("Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        if (answer == DialogAnswer::No) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
