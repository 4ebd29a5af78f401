// Film loading, frame stepping, the position label and the position slider.

#include "core/FilmExt.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"
#include "ui/form/TavoUnit.h"

#include <QLabel>
#include <QTimer>

namespace {

const char* const kVideoFilter = QT_TRANSLATE_NOOP(
    "TTavoForm",
    "MPEG-1 (*.mpeg);;MPEG-Container (*.avi);;Weitere Filme (*.mp4 *.mov *.mkv *.mpg)");

} // namespace

void TTavoForm::LadenSpeedButtonClick() {
    if (VideoOpenDialog.filter.isEmpty())
        VideoOpenDialog.filter = tr(kVideoFilter);
    if (!chooseFile(VideoOpenDialog))
        return;
    openFilm(VideoOpenDialog.fileName);
}

// A step that comes while a picture is still on its way goes from that picture, once it is
// shown, as it would after a device that waits.
void TTavoForm::Plus1SpeedButtonClick() {
    VideoMediaPlayer->WhenShown([this] { VideoMediaPlayer->Step(); });
}

void TTavoForm::Minus1SpeedButtonClick() {
    VideoMediaPlayer->WhenShown([this] { VideoMediaPlayer->Back(); });
}

void TTavoForm::HinButtonClick() {
    VideoMediaPlayer->SetPosition(session_.state().T0Frame);
}

void TTavoForm::ButtonHideClick() {
    // A seek to where the film stands needs a film and ends a playback, as a step would, but
    // moves nothing, also at the film's last picture; the video is painted afresh on top.
    VideoMediaPlayer->SetPosition(VideoMediaPlayer->Position());
    VideoPanel->raise();
    VideoPanel->update();
    TrailHidden = true;
}

// Positions are frame numbers for every film the player opens, so the label shows the position
// itself whatever the film's extension is.
void TTavoForm::ShowTimerTimer() {
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
    TrackBarSync = true;
    PosTrackBar->SetPosition(VideoMediaPlayer->Position());
    TrackBarSync = false;
}

void TTavoForm::PosTrackBarChange() {
    if (TrackBarSync)
        return;
    if (!PosTrackBar->ByUser()) {
        if (SliderSeek)
            SliderSeek->stop();
        seekWithTimerResting(PosTrackBar->Position());
        return;
    }
    // The release that ends a drag asks for the exact picture at once, so that a press that
    // follows waits for that one and not for the picture before the drag.
    if (VideoMediaPlayer->ShowsPreview() && !PosTrackBar->isSliderDown()) {
        if (SliderSeek)
            SliderSeek->stop();
        showSliderPosition();
        return;
    }
    // The user's moves come in bursts (a drag, a held key, the wheel), faster than pictures
    // decode: only the newest position is shown, once the events waiting have been handled.
    // Meanwhile the show timer rests, so the label keeps naming the picture on screen.
    ShowTimer->stop();
    if (!SliderSeek) {
        SliderSeek = new QTimer(this);
        SliderSeek->setSingleShot(true);
        SliderSeek->setInterval(0);
        connect(SliderSeek, &QTimer::timeout, this, handlerOf(&TTavoForm::showSliderPosition));
    }
    SliderSeek->start();
}

// While the thumb is dragged, a picture near it that is quick to have stands in, marked as a
// preview; the exact picture follows on release. The label names the picture last shown
// exactly.
void TTavoForm::showSliderPosition() {
    if (PosTrackBar->isSliderDown())
        VideoMediaPlayer->Preview(PosTrackBar->Position());
    else
        seekWithTimerResting(PosTrackBar->Position());
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}

// The timer rests until the picture sought is on screen, as while a device seeks, so that it
// neither names an older picture nor moves the thumb back meanwhile.
void TTavoForm::seekWithTimerResting(int frame) {
    ShowTimer->stop();
    try {
        VideoMediaPlayer->SetPosition(frame);
    } catch (...) {
        ShowTimer->start();
        throw;
    }
    VideoMediaPlayer->WhenShown([this] { ShowTimer->start(); });
}

void TTavoForm::PosLabelClick() {
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}

void TTavoForm::VideoMediaPlayerClick(tavo::MediaButton, bool&) {
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}
