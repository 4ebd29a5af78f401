// Automatic tracking: the button "Automatisch verfolgen" or the key A follows the body from the
// last recorded point, recording each sure place as a press there and asking about a doubtful
// one under the picture; the label below the button says how the run ended.

#include "ui/form/TavoUnit.h"

#include "ui/controls/ControlFactory.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/VideoPanel.h"
#include "ui/dialogs/DialogsStoppingFirst.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/CandidateOverlay.h"

#include <QLabel>
#include <QShortcut>
#include <algorithm>

using namespace tavo;
using track::StopReason;

void TTavoForm::createTrackingControls(QWidget* page) {
    TrackSpeedButton = makePictureButton(page, "TrackSpeedButton", QRect(219, 336, 23, 22),
                                         Picture::Track, tr("Automatisch verfolgen"));
    TrackSpeedButton->setAccessibleDescription(tr("Taste A; anhalten mit Esc"));
    TrackStatusLabel = new QLabel(page);
    TrackStatusLabel->setObjectName(QStringLiteral("TrackStatusLabel"));
    TrackStatusLabel->setGeometry(204, 364, 62, 78);
    TrackStatusLabel->setWordWrap(true);
    TrackStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TrackStatusLabel->setText(AutoTracking::keyHint());
}

void TTavoForm::connectTracking() {
    // Made once the video exists, to lie over it.
    // The question about a doubtful place stands in the free space under the picture.
    TrackFrageLabel = new QLabel(this);
    TrackFrageLabel->setObjectName(QStringLiteral("TrackFrageLabel"));
    TrackFrageLabel->setAutoFillBackground(true);
    TrackFrageLabel->setMargin(2);
    TrackFrageLabel->hide();
    Kandidat = new CandidateOverlay(VideoPanel);
    Kandidat->setObjectName(QStringLiteral("Kandidat"));
    Kandidat->cover(VideoPanel);
    Kandidat->hide();

    connect(TrackSpeedButton, &QPushButton::clicked, this,
            handlerOf(&TTavoForm::TrackSpeedButtonClick));
    addKey(QKeySequence(Qt::Key_A), &TTavoForm::TrackSpeedButtonClick);
    AutoTracking* tracking = &document_->tracking();
    tracking->watch(this, TrackSpeedButton);
    connect(document_.get(), &MeasurementDocument::trackingStatus, this,
            &TTavoForm::showTrackingStatus);
    connect(tracking, &AutoTracking::asked, this, &TTavoForm::askAboutCandidate);
    connect(tracking, &AutoTracking::questionEnded, this, &TTavoForm::endCandidateQuestion);
    // Any picture shown that the run did not move to ends it, and so does any box.
    connect(VideoMediaPlayer, &TMediaPlayer::pictureShown, tracking, &AutoTracking::pictureShown);
    stoppingDialogs_->setBefore([tracking] { tracking->stop(StopReason::ByUser); });
}

void TTavoForm::TrackSpeedButtonClick() {
    // The selected body is followed from its last point.
    const bool covered = HelpVisible && !document_->tracking().running();
    if (covered || !document_->startOrStopTracking()) {
        TrackStatusLabel->setText(tr("Erst den Körper einmal anklicken."));
        describeTrackingStatus(
            tr("Automatisch verfolgen: Erst auf der Seite \"3. Aufzeichnung\" die Aufzeichnung "
               "einrichten und den Körper einmal anklicken; die Verfolgung geht vom letzten Punkt "
               "aus."));
    }
}

void TTavoForm::askAboutCandidate(int frame, QPointF place) {
    const QString text = AutoTracking::question(frame);
    TrackFrageLabel->setText(text);
    TrackFrageLabel->setAccessibleName(text);
    TrackFrageLabel->adjustSize();
    candidatePlace_ = place;
    placeCandidateQuestion();
    TrackFrageLabel->show();
    TrackFrageLabel->raise();
    Kandidat->show();
    Kandidat->raise();
}

void TTavoForm::placeCandidateQuestion() {
    if (!candidatePlace_)
        return;
    // Under the picture where it leaves room, else over its lower edge.
    const int below = VideoPanel->shownSize().height() + 4;
    const int top = std::max(0, std::min(below, VideoPanel->height() - TrackFrageLabel->height()));
    TrackFrageLabel->move(VideoPanel->x() + 4, VideoPanel->y() + top);
    Kandidat->setCandidate(session_.panelPointOf(*candidatePlace_));
}

void TTavoForm::endCandidateQuestion() {
    candidatePlace_.reset();
    TrackFrageLabel->hide();
    Kandidat->setCandidate(std::nullopt);
    Kandidat->hide();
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
