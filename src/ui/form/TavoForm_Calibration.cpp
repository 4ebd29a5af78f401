// The reset for a film, the calibration commands and the press on the video.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "core/FilmExt.h"
#include "core/WorkflowController.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/Magnifier.h"

#include <algorithm>

using namespace tavo;

void TTavoForm::FormCreate() {
    session_.setFilmExt(FilmExtOf(VideoMediaPlayer->FileName));
    // The slider runs from the first to the last frame, with a tick every tenth of the film.
    // Its own change handling seeks the film whenever these move its value.
    PosTrackBar->SetMax(std::max(VideoMediaPlayer->Length() - 1, 0));
    PosTrackBar->SetFrequency(VideoMediaPlayer->Length() / 10);
    PosTrackBar->SetPosition(0);
    VideoPanel->raise();
    VideoMediaPlayer->Frames = 1;
    session_.resetForFilm();
    HelpVisible = false;
}

void TTavoForm::XButtonClick() {
    session_.armClick(cmXAxis);
}

void TTavoForm::YButtonClick() {
    session_.armClick(cmYAxis);
}

void TTavoForm::MinButtonClick() {
    session_.armClick(cmMin);
}

void TTavoForm::MaxButtonClick() {
    session_.armClick(cmMax);
}

void TTavoForm::T0ButtonClick() {
    session_.setT0Frame(VideoMediaPlayer->Position());
}

void TTavoForm::VideoPanelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    // The left, right and middle button count alike; side buttons (back, forward) are no press.
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
        return;
    if (HelpVisible) {
        // This press only hides the help text; an armed calibration click stays armed.
        HelpVisible = false;
        VideoPanel->raise();
        return;
    }
    // With the magnifier's cross hair moved, the press measures the film pixel it shows.
    const QPoint pixel(x, y);
    document_->workflow().press(pixel, Lupe ? Lupe->aimedFilmPixel(pixel) : std::nullopt);
}
