// The measurement document beside the window: autosave and recovery of a measurement that no
// measurement file holds; the window lends it the film and the pages, and shows in a line over
// the video when the autosave cannot be written.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "ui/controls/AutosaveNotice.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/VideoPanel.h"
#include "ui/document/MeasurementDocument.h"

#include <QLabel>

using namespace tavo;

// Needs document_ and VideoPanel to exist already, as the notice takes the panel at once. The
// callbacks capture the form and look up the player and the pages at each call.
void TTavoForm::createDocument() {
    MeasurementDocument::Window window;
    window.openFilm = [this](const QString& path) { openFilm(path); };
    window.filmOpen = [this] { return VideoMediaPlayer->IsOpen(); };
    window.filmPath = [this] { return VideoMediaPlayer->OpenPath(); };
    window.position = [this] { return VideoMediaPlayer->Position(); };
    window.shownPosition = [this] { return VideoMediaPlayer->ShownPosition(); };
    window.seek = [this](int32_t frame) { VideoMediaPlayer->SetPosition(frame); };
    // Takes the button's path, so a step asked for while a picture is on its way starts from that
    // picture.
    window.step = [this] { Plus1SpeedButtonClick(); };
    window.dialogParent = this;
    window.guarded = [this](const std::function<void()>& command) { guarded(command); };
    window.length = [this] { return VideoMediaPlayer->Length(); };
    // Unlike seek, returns only after waiting for the picture, so what is read next belongs to
    // this frame.
    window.showNow = [this](int32_t frame) {
        VideoMediaPlayer->SetPosition(frame);
        VideoMediaPlayer->WaitShown();
    };
    window.filmSize = [this] { return VideoMediaPlayer->FilmSize(); };
    window.displaySize = [this] { return VideoMediaPlayer->DisplaySize(); };
    // The whole picture in the film's own pixels, not at the size it is displayed.
    window.filmPixels = [this] {
        return VideoMediaPlayer->FilmPixels(QRect(QPoint(0, 0), VideoMediaPlayer->FilmSize()));
    };
    window.onVideo = [this](const QWidget* widget) { return widget == VideoPanel; };
    // Pages cross this boundary as numbers, so pageIndexOf and pageAt must stay inverse to each
    // other.
    window.page = [this] { return pageIndexOf(StepPageControl->ActivePage()); };
    window.showPage = [this](int page) { StepPageControl->SetActivePage(pageAt(page)); };
    // The callbacks are moved out here, so a new one must be assigned above this line.
    document_->setWindow(std::move(window));

    SicherungLabel = new AutosaveNotice(this, VideoPanel);
    connect(document_.get(), &MeasurementDocument::autosaveFailed, SicherungLabel,
            &AutosaveNotice::showFailure);
    // Takes the failure line away again as soon as the document reports a working autosave.
    connect(document_.get(), &MeasurementDocument::autosaveWorking, SicherungLabel, &QLabel::hide);
}

bool TTavoForm::offerRecovery() {
    return document_->offerRecovery();
}
