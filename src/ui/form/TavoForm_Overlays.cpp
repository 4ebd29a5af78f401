// The trail of recorded points and the magnifier over the video.

#include "ui/form/TavoUnit.h"

#include "ui/controls/MediaPlayer.h"
#include "ui/controls/VideoPanel.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/Magnifier.h"
#include "ui/overlays/TrailOverlay.h"

#include <QCheckBox>

using namespace tavo;

void TTavoForm::showOverlays() {
    if (!Spur || !Lupe)
        return;
    const MeasurementDocument::OverlayFlags shown =
        document_->overlays({LupeCheckBox->isChecked(), HelpVisible, TrailHidden});
    Spur->setVisible(shown.trail);
    Lupe->setActive(shown.magnifier);
}

TrailMark TTavoForm::trailMarkOf(size_t index) const {
    const RecordedPoint& point = session_.points()[index];
    const std::vector<Body>& bodies = session_.bodies();
    const uint32_t rgb =
        size_t(point.body) < bodies.size() ? bodies[size_t(point.body)].rgb : bodies.front().rgb;
    return {session_.panelPixelOf(point.place), point.frame, point.confirmed, 0xff000000u | rgb};
}

void TTavoForm::showTrailMarks() {
    std::vector<TrailMark> marks;
    marks.reserve(session_.points().size());
    for (size_t index = 0; index < session_.points().size(); ++index)
        marks.push_back(trailMarkOf(index));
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
