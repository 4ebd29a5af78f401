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

// Switches a timer on again when the scope ends, however it ends.
class RestartOnExit {
public:
    explicit RestartOnExit(QTimer* timer) : timer_(timer) {}
    ~RestartOnExit() { timer_->start(); }
    RestartOnExit(const RestartOnExit&) = delete;
    RestartOnExit& operator=(const RestartOnExit&) = delete;

private:
    QTimer* timer_;
};

} // namespace

void TTavoForm::LadenSpeedButtonClick() {
    if (VideoOpenDialog.filter.isEmpty())
        VideoOpenDialog.filter = tr(kVideoFilter);
    if (!chooseFile(VideoOpenDialog))
        return;
    openFilm(VideoOpenDialog.fileName);
}

void TTavoForm::Plus1SpeedButtonClick() {
    VideoMediaPlayer->Step();
}

void TTavoForm::Minus1SpeedButtonClick() {
    VideoMediaPlayer->Back();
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

void TTavoForm::showSliderPosition() {
    seekWithTimerResting(PosTrackBar->Position());
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}

void TTavoForm::seekWithTimerResting(int frame) {
    ShowTimer->stop();
    const RestartOnExit restart(ShowTimer);
    VideoMediaPlayer->SetPosition(frame);
}

void TTavoForm::PosLabelClick() {
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}

void TTavoForm::VideoMediaPlayerClick(tavo::MediaButton, bool&) {
    PosLabel->setText(QString::number(VideoMediaPlayer->Position()));
}
