// The three pages: setting up, checking and releasing a recording; the close question.

#include "ui/form/TavoUnit.h"

#include "core/WorkflowController.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/document/Autosave.h"
#include "ui/document/MeasurementDocument.h"

#include <QCloseEvent>

using namespace tavo;

namespace {
const char* const kWarningTitle = QT_TRANSLATE_NOOP("TTavoForm", "Warnung");
} // namespace

void TTavoForm::createWorkflow() {
    using Page = WorkflowController::Page;
    WorkflowController::Hooks hooks;
    hooks.filmOpen = [this] { return VideoMediaPlayer->IsOpen(); };
    hooks.position = [this] { return VideoMediaPlayer->ShownPosition(); };
    hooks.seek = [this](int32_t frame) { VideoMediaPlayer->SetPosition(frame); };
    hooks.step = [this] { Plus1SpeedButtonClick(); };
    hooks.page = [this] {
        switch (pageIndexOf(StepPageControl->ActivePage())) {
        case 2:
            return Page::RecordingPage;
        case 1:
            return Page::SetUpPage;
        default:
            return Page::FilmPage;
        }
    };
    hooks.showPage = [this](Page page) {
        StepPageControl->SetActivePage(pageAt(page == Page::RecordingPage ? 2
                                              : page == Page::SetUpPage   ? 1
                                                                          : 0));
    };
    // Only "Nein" keeps the recording: a box closed otherwise lets it go.
    hooks.mayRelease = [this] {
        return dialogs_.askYesNo(
                   this, tr(kWarningTitle),
                   tr("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?")) !=
               DialogAnswer::No;
    };
    hooks.incomplete = [this] {
        dialogs_.showMessage(this, applicationTitle(), tr("Initialisierung unvollständig!"));
    };
    workflow_ = std::make_unique<WorkflowController>(session_, std::move(hooks));
}

void TTavoForm::AblaufTabSheetShow() {
    workflow_->recordingPageShown();
}

void TTavoForm::StepPageControlChange() {
    workflow_->pageChanged();
    document_->autosave().pageChanged();
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    // Closing would lose recorded rows that no export or measurement file holds: ask first.
    // "Speichern" saves the measurement first; a cancelled save keeps the window open.
    if (document_->closingLosesRows()) {
        const DialogAnswer answer = dialogs_.askYesNoOrSave(
            this, tr(kWarningTitle),
            tr("Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        bool saved = false;
        if (answer == DialogAnswer::Save)
            guarded([&] { saved = saveMeasurement(); });
        if (answer == DialogAnswer::No || (answer == DialogAnswer::Save && !saved)) {
            event->ignore();
            return;
        }
    }
    event->accept();
    document_->closed();
    if (Diagram)
        Diagram->close();
}
