// Automatic tracking: the button "Automatisch verfolgen" or the key A follows the body from the
// last recorded point, recording each place found as a press there; the label below the button
// says how the run ended.

#include "ui/TavoUnit.h"

#include "ui/AutoTracking.h"
#include "ui/ControlFactory.h"
#include "ui/MediaPlayer.h"
#include "ui/PictureButton.h"
#include "ui/VideoPanel.h"

#include <QLabel>
#include <QShortcut>

using namespace tavo;
using track::StopReason;

void TTavoForm::createTrackingControls(QWidget* page) {
    TrackSpeedButton = makePictureButton(page, "TrackSpeedButton", QRect(219, 336, 23, 22),
                                         Picture::Track, QStringLiteral("Automatisch verfolgen"));
    TrackSpeedButton->setAccessibleDescription(QStringLiteral("Taste A; anhalten mit Esc"));
    TrackStatusLabel = new QLabel(page);
    TrackStatusLabel->setObjectName(QStringLiteral("TrackStatusLabel"));
    TrackStatusLabel->setGeometry(204, 364, 62, 78);
    TrackStatusLabel->setWordWrap(true);
    TrackStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TrackStatusLabel->setText(AutoTracking::keyHint());

    AutoTracking::Hooks hooks;
    hooks.picture = [this] { return VideoPanel->Picture(); };
    hooks.position = [this] { return VideoMediaPlayer->Position(); };
    hooks.press = [this](QPoint pixel) {
        // The same way as a press on the video: through the guard, so an error shows as usual.
        const size_t before = session_.points().size();
        guarded([&] { VideoPanelMouseDown(Qt::LeftButton, Qt::NoModifier, pixel.x(), pixel.y()); });
        return session_.points().size() == before + 1 ? int(before) : -1;
    };
    // The tracker works on the panel's picture, the integer n standing for the centre of pixel
    // n; the session keeps places in film pixels.
    hooks.keepPlace = [this](int index, QPointF place) {
        const QPointF scale = session_.filmScale();
        session_.setTrackedPlace(
            index, QPointF((place.x() + 0.5) * scale.x(), (place.y() + 0.5) * scale.y()));
    };
    Tracking = new AutoTracking(std::move(hooks), this);
}

void TTavoForm::connectTracking() {
    connect(TrackSpeedButton, &QPushButton::clicked, this,
            handlerOf(&TTavoForm::TrackSpeedButtonClick));
    addKey(QKeySequence(Qt::Key_A), &TTavoForm::TrackSpeedButtonClick);
    Tracking->watch(this, TrackSpeedButton);
    connect(Tracking, &AutoTracking::finished, this,
            [this](StopReason reason, int frame) { showTrackingStatus(reason, frame); });
}

void TTavoForm::TrackSpeedButtonClick() {
    if (Tracking->running()) {
        Tracking->stop(StopReason::ByUser);
        return;
    }
    const std::vector<RecordedPoint>& points = session_.points();
    if (!VideoMediaPlayer->IsOpen() || !session_.recordingSetUp() || HelpVisible ||
        points.empty()) {
        TrackStatusLabel->setText(QStringLiteral("Erst den Körper einmal anklicken."));
        describeTrackingStatus(QStringLiteral(
            "Automatisch verfolgen: Erst auf der Seite \"3. Aufzeichnung\" die Aufzeichnung "
            "einrichten und den Körper einmal anklicken; die Verfolgung geht vom letzten Punkt "
            "aus."));
        return;
    }
    // The body's look comes from the picture of the last point; the search starts on the next.
    const RecordedPoint& last = points.back();
    VideoMediaPlayer->SetPosition(last.frame);
    const QImage startPicture = VideoPanel->Picture();
    VideoMediaPlayer->SetPosition(last.frame + 1);
    if (VideoMediaPlayer->Position() != last.frame + 1) {
        showTrackingStatus(StopReason::EndOfFilm, last.frame);
        return;
    }
    std::vector<track::TrackPoint> history;
    const QPointF scale = session_.filmScale();
    for (const RecordedPoint& p : points)
        history.push_back(
            {p.frame, QPointF(p.place.x() / scale.x() - 0.5, p.place.y() / scale.y() - 0.5)});
    const StopReason refused = Tracking->start(startPicture, std::move(history));
    showTrackingStatus(refused, last.frame);
}

void TTavoForm::showTrackingStatus(StopReason reason, int frame) {
    TrackStatusLabel->setText(AutoTracking::shortMessage(reason, frame));
    describeTrackingStatus(AutoTracking::message(reason, frame));
}

void TTavoForm::describeTrackingStatus(const QString& message) {
    // The whole text, also for a screen reader; the label's own text may be the short form.
    TrackStatusLabel->setToolTip(message);
    TrackStatusLabel->setAccessibleName(TrackStatusLabel->text());
    TrackStatusLabel->setAccessibleDescription(message);
}
