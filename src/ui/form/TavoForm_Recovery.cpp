// The measurement document beside the window: autosave and recovery of a measurement that no
// measurement file holds; the window lends it the film and the pages, and shows in a line over
// the video when the autosave cannot be written.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/VideoPanel.h"
#include "ui/document/MeasurementDocument.h"

#include <QLabel>
#include <algorithm>

using namespace tavo;

void TTavoForm::createDocument() {
    MeasurementDocument::Window window;
    window.openFilm = [this](const QString& path) { openFilm(path); };
    window.filmOpen = [this] { return VideoMediaPlayer->IsOpen(); };
    window.filmPath = [this] { return VideoMediaPlayer->OpenPath(); };
    window.position = [this] { return VideoMediaPlayer->Position(); };
    window.shownPosition = [this] { return VideoMediaPlayer->ShownPosition(); };
    window.seek = [this](int32_t frame) { VideoMediaPlayer->SetPosition(frame); };
    window.step = [this] { Plus1SpeedButtonClick(); };
    window.dialogParent = this;
    window.guarded = [this](const std::function<void()>& command) { guarded(command); };
    window.length = [this] { return VideoMediaPlayer->Length(); };
    window.showNow = [this](int32_t frame) {
        VideoMediaPlayer->SetPosition(frame);
        VideoMediaPlayer->WaitShown();
    };
    window.filmSize = [this] { return VideoMediaPlayer->FilmSize(); };
    window.displaySize = [this] { return VideoMediaPlayer->DisplaySize(); };
    window.filmPixels = [this] {
        return VideoMediaPlayer->FilmPixels(QRect(QPoint(0, 0), VideoMediaPlayer->FilmSize()));
    };
    window.onVideo = [this](const QWidget* widget) { return widget == VideoPanel; };
    window.page = [this] { return pageIndexOf(StepPageControl->ActivePage()); };
    window.showPage = [this](int page) { StepPageControl->SetActivePage(pageAt(page)); };
    document_->setWindow(std::move(window));

    SicherungLabel = new QLabel(this);
    SicherungLabel->setObjectName(QStringLiteral("SicherungLabel"));
    SicherungLabel->setAutoFillBackground(true);
    SicherungLabel->setMargin(2);
    SicherungLabel->setWordWrap(true);
    SicherungLabel->hide();
    connect(document_.get(), &MeasurementDocument::autosaveFailed, this,
            &TTavoForm::showAutosaveFailure);
    connect(document_.get(), &MeasurementDocument::autosaveWorking, SicherungLabel, &QLabel::hide);
}

void TTavoForm::showAutosaveFailure(const QString& why) {
    const QString text = tr("Die Sicherungskopie der Messung lässt sich nicht schreiben: %1 Tavo "
                            "versucht es weiter; \"Messung speichern\" sichert sie.")
                             .arg(errorDisplayText(why));
    SicherungLabel->setText(text);
    SicherungLabel->setAccessibleName(text);
    placeAutosaveFailure();
    SicherungLabel->show();
    SicherungLabel->raise();
}

// Along the lower edge of the video, below the picture where it leaves room.
void TTavoForm::placeAutosaveFailure() {
    if (!SicherungLabel)
        return;
    const int width = std::max(100, VideoPanel->width() - 8);
    SicherungLabel->setFixedWidth(width);
    SicherungLabel->adjustSize();
    SicherungLabel->move(VideoPanel->x() + 4,
                         VideoPanel->y() + VideoPanel->height() - SicherungLabel->height() - 4);
}

bool TTavoForm::offerRecovery() {
    return document_->offerRecovery();
}
