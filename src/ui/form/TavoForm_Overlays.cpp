// The trail of recorded points and the magnifier over the video.

#include "ui/form/TavoUnit.h"

#include "ui/controls/MediaPlayer.h"
#include "ui/controls/VideoPanel.h"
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
    const bool aiming = recording || (mode >= cmXAxis && mode <= cmMax) || mode == cmPivot;
    Lupe->setActive(aiming && LupeCheckBox->isChecked() && !HelpVisible &&
                    VideoMediaPlayer->IsOpen());
}

void TTavoForm::showTrailMarks() {
    std::vector<TrailMark> marks;
    marks.reserve(session_.points().size());
    const std::vector<Body>& bodies = session_.bodies();
    for (const RecordedPoint& point : session_.points()) {
        const uint32_t rgb = size_t(point.body) < bodies.size() ? bodies[size_t(point.body)].rgb
                                                                : bodies.front().rgb;
        marks.push_back(
            {session_.panelPixelOf(point.place), point.frame, point.confirmed, 0xff000000u | rgb});
    }
    Spur->setMarks(std::move(marks));
    Spur->setCurrentFrame(VideoMediaPlayer->Position());
}

// The mark of the picture now shown is highlighted; the magnifier shows the film's own pixels of
// this picture (for a film scaled down to fit the panel, the pixels before scaling).
void TTavoForm::showPictureInOverlays() {
    Spur->setCurrentFrame(VideoMediaPlayer->Position());
    Lupe->setFilm([this](const QRect& area) { return VideoMediaPlayer->FilmPixels(area); },
                  VideoMediaPlayer->FilmSize(), VideoPanel->shownSize());
}
