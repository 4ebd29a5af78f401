// The trail of recorded points and the magnifier over the video.

#include "ui/TavoUnit.h"

#include "ui/MediaPlayer.h"
#include "ui/VideoPanel.h"
#include "ui/overlays/Magnifier.h"
#include "ui/overlays/TrailOverlay.h"

#include <QCheckBox>

using namespace tavo;

// The trail is shown while a recording is set up, unless "Marker unsichtbar" has hidden it
// together with the markers. The magnifier helps wherever a press on the video measures: while
// a Set button waits for its press and while a recording is set up.
void TTavoForm::showOverlays() {
    if (!Spur || !Lupe)
        return;
    const bool recording = session_.recordingSetUp();
    Spur->setVisible(recording && !TrailHidden);
    const uint8_t mode = session_.state().ClickMode;
    const bool aiming = recording || (mode >= cmXAxis && mode <= cmMax);
    const bool magnify = aiming && MagnifierWanted && !HelpVisible && VideoMediaPlayer->IsOpen();
    if (magnify && MagnifierPictureStale)
        showMagnifierPicture();
    Lupe->setActive(magnify);
    LupeCheckBox->setChecked(MagnifierWanted);
}

void TTavoForm::showTrailMarks() {
    std::vector<TrailMark> marks;
    marks.reserve(session_.points().size());
    for (const RecordedPoint& point : session_.points())
        marks.push_back({point.pixel, point.frame});
    Spur->setMarks(std::move(marks));
    Spur->setCurrentFrame(VideoMediaPlayer->Position());
}

// For a film scaled down to fit the panel the magnifier shows the film's own pixels; when they
// cannot be had, the pixels on screen.
void TTavoForm::showMagnifierPicture() {
    const QImage& shown = VideoPanel->Picture();
    const QImage own = VideoMediaPlayer->PictureAtFilmSize();
    Lupe->setFilmPicture(own.isNull() ? shown : own, shown.size());
    MagnifierPictureStale = false;
}
