// The three pages: setting up, checking and releasing a recording; the close question.

#include "ui/TavoUnit.h"

#include "ui/PageControl.h"
#include "ui/diagram/DiagramWindow.h"

#include <QCloseEvent>

using namespace tavo;

namespace {
const QString kWarningTitle = QStringLiteral("Warnung");
} // namespace

// A recording is set up only when it can start: an entry the change handler refuses sets up
// nothing.
void TTavoForm::AblaufTabSheetShow() {
    if (!session_.state().RecordingActive && session_.InitComplete())
        session_.startRecording();
}

void TTavoForm::StepPageControlChange() {
    if (StepPageControl->ActivePage() != AblaufTabSheet && session_.state().RecordingActive) {
        const DialogAnswer answer = dialogs_.askYesNo(
            this, kWarningTitle,
            QStringLiteral("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        if (answer == DialogAnswer::No)
            StepPageControl->SetActivePage(AblaufTabSheet);
        else
            session_.releaseRecording();
    }
    // Whether chosen by the user or switched back to above, the recording page needs a
    // complete calibration.
    if (StepPageControl->ActivePage() == AblaufTabSheet) {
        if (session_.InitComplete()) {
            // A recording kept since an earlier refusal takes presses again.
            session_.armClick(cmRecord);
            session_.ComputeScale();
        } else {
            dialogs_.showMessage(this, applicationTitle(),
                                 QStringLiteral("Initialisierung unvollständig!"));
            StepPageControl->SetActivePage(SetTabSheet);
        }
    }
    // Presses on the video record only while the recording page is shown.
    if (StepPageControl->ActivePage() != AblaufTabSheet && session_.state().ClickMode == cmRecord)
        session_.armClick(cmNone);
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    // Closing would lose recorded rows that no export has written yet: ask first.
    if (session_.state().RecordingActive && session_.hasUnexportedPoints()) {
        const DialogAnswer answer = dialogs_.askYesNo(
            this, kWarningTitle,
            QStringLiteral("Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        if (answer == DialogAnswer::No) {
            event->ignore();
            return;
        }
    }
    event->accept();
    if (Diagram)
        Diagram->close();
}
