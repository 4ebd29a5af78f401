// Automatic tracking: the button "Automatisch verfolgen" or the key A follows the body from the
// last recorded point, recording each sure place as a press there and asking about a doubtful
// one under the picture; the label below the button says how the run ended.

#include "ui/form/TavoUnit.h"

#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/TrackingControls.h"
#include "ui/dialogs/DialogsStoppingFirst.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"

#include <QShortcut>

using namespace tavo;
using track::StopReason;

void TTavoForm::createTrackingControls(QWidget* page) {
    Verfolgung = new TrackingControls(page, AutoTracking::keyHint(), this);
}

void TTavoForm::connectTracking() {
    // Made once the video exists, to lie over it.
    Verfolgung->coverVideo(this, VideoPanel,
                           [this](QPointF place) { return session_.panelPointOf(place); });
    PictureButton* button = Verfolgung->button();
    connect(button, &QPushButton::clicked, this, handlerOf(&TTavoForm::TrackSpeedButtonClick));
    addKey(QKeySequence(Qt::Key_A), &TTavoForm::TrackSpeedButtonClick);
    AutoTracking* tracking = &document_->tracking();
    tracking->watch(this, button);
    connect(document_.get(), &MeasurementDocument::trackingStatus, Verfolgung,
            [this](StopReason reason, int frame) {
                Verfolgung->showStatus(AutoTracking::shortMessage(reason, frame),
                                       AutoTracking::message(reason, frame));
            });
    connect(tracking, &AutoTracking::asked, Verfolgung, [this](int frame, QPointF place) {
        Verfolgung->ask(AutoTracking::question(frame), place);
    });
    connect(tracking, &AutoTracking::questionEnded, Verfolgung, &TrackingControls::endQuestion);
    // Any picture shown that the run did not move to ends it, and so does any box.
    connect(VideoMediaPlayer, &TMediaPlayer::pictureShown, tracking, &AutoTracking::pictureShown);
    stoppingDialogs_->setBefore([tracking] { tracking->stop(StopReason::ByUser); });
}

void TTavoForm::TrackSpeedButtonClick() {
    // The selected body is followed from its last point.
    const bool covered = HelpVisible && !document_->tracking().running();
    if (covered || !document_->startOrStopTracking())
        Verfolgung->showStatus(
            tr("Erst den Körper einmal anklicken."),
            tr("Automatisch verfolgen: Erst auf der Seite \"3. Aufzeichnung\" die Aufzeichnung "
               "einrichten und den Körper einmal anklicken; die Verfolgung geht vom letzten Punkt "
               "aus."));
}
