// The three pages and the close question: each handler hands its event to the document.

#include "ui/form/TavoUnit.h"

#include "core/WorkflowController.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/document/Autosave.h"
#include "ui/document/MeasurementDocument.h"

#include <QCloseEvent>

using namespace tavo;

void TTavoForm::AblaufTabSheetShow() {
    document_->workflow().recordingPageShown();
}

void TTavoForm::StepPageControlChange() {
    document_->workflow().pageChanged();
    document_->autosave().pageChanged();
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    // "Speichern" saves the measurement first; a cancelled save keeps the window open.
    const bool mayClose = document_->mayClose([this] {
        bool saved = false;
        guarded([&] { saved = saveMeasurement(); });
        return saved;
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    document_->closed();
    if (Diagram)
        Diagram->close();
}
