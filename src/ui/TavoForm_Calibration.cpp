// The reset for a film, the calibration commands and the press on the video.

#include "ui/TavoUnit.h"

#include "core/Errors.h"
#include "core/FilmExt.h"
#include "ui/MediaPlayer.h"
#include "ui/TrackBar.h"
#include "ui/VideoPanel.h"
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
    const QPoint pixel(x, y);
    // With the magnifier's cross hair moved, the press measures the film pixel it shows.
    const std::optional<QPoint> aimed = Lupe ? Lupe->aimedFilmPixel(pixel) : std::nullopt;
    if (session_.state().ClickMode == cmRecord)
        recordPress(pixel, aimed);
    else if (aimed)
        session_.placeCalibrationPoint(pixel, QPointF(*aimed) + QPointF(0.5, 0.5));
    else
        session_.placeCalibrationPoint(pixel);
}

void TTavoForm::recordPress(QPoint pixel, std::optional<QPoint> filmPixel) {
    // Everything that can fail comes before the point is stored, so a press that cannot be
    // recorded leaves neither an empty row behind nor a moved film.
    const int32_t frame = VideoMediaPlayer->Position();
    const RecordedPoint point =
        filmPixel ? session_.measurePlace(frame, QPointF(*filmPixel) + QPointF(0.5, 0.5))
                  : session_.measurePress(frame, pixel);
    if (!VideoMediaPlayer->IsOpen())
        throw EMCIDeviceError(messages::noDevice());
    session_.appendPoint(point);
    Plus1SpeedButtonClick();
}
