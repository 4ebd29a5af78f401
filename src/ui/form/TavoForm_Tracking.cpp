// Automatic tracking: the button "Automatisch verfolgen" or the key A follows the body from the
// last recorded point, recording each sure place as a press there and asking about a doubtful
// one under the picture; the label below the button says how the run ended.

#include "ui/form/TavoUnit.h"

#include "core/WorkflowController.h"
#include "film/FilmSource.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/VideoPanel.h"
#include "ui/dialogs/DialogsStoppingFirst.h"
#include "ui/document/AutoTracking.h"
#include "ui/overlays/CandidateOverlay.h"

#include <QLabel>
#include <QShortcut>
#include <algorithm>
#include <memory>

using namespace tavo;
using track::StopReason;

namespace {

// The film's own pictures for tracking, read by a source of their own.
struct OwnPictures {
    QString path;
    std::unique_ptr<FilmSource> film;
};
// A run reads forwards: a few pictures of a large film are enough to keep.
constexpr qint64 kOwnPicturesBudget = qint64(64) << 20;

} // namespace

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

    AutoTracking::Hooks hooks;
    hooks.position = [this] { return VideoMediaPlayer->Position(); };
    hooks.length = [this] { return VideoMediaPlayer->Length(); };
    // A run goes on with the picture it moved to.
    hooks.show = [this](int32_t frame) {
        VideoMediaPlayer->SetPosition(frame);
        VideoMediaPlayer->WaitShown();
    };
    // The film's own pixels, not the panel's copy, which may be scaled down. A film shown at its
    // own size gives them with the picture on screen. For one shown smaller the player would cut
    // them from the decoder its worker is decoding ahead with, and decode the picture again once
    // the worker has moved on: a reader of the run's own decodes forwards at the film's size.
    auto own = std::make_shared<OwnPictures>();
    hooks.filmPicture = [this, own] {
        const QSize size = VideoMediaPlayer->FilmSize();
        if (VideoMediaPlayer->DisplaySize() != size) {
            try {
                const QString path = VideoMediaPlayer->OpenPath();
                if (!own->film || own->path != path) {
                    own->film.reset();
                    own->film = FilmSource::open(path);
                    own->film->setCacheBudget(kOwnPicturesBudget);
                    own->path = path;
                }
                if (own->film->displaySize() == size)
                    return own->film->frame(VideoMediaPlayer->Position());
            } catch (const std::exception&) {
                own->film.reset(); // the player's way below
            }
        }
        return VideoMediaPlayer->FilmPixels(QRect(QPoint(0, 0), size));
    };
    // Through the guard, as a press on the video: an error shows as usual.
    hooks.record = [this](QPointF place, double confidence, bool confirmed) {
        bool recorded = false;
        guarded([&] { recorded = workflow_->recordTracked(place, confidence, confirmed); });
        return recorded;
    };
    hooks.onVideo = [this](const QWidget* widget) { return widget == VideoPanel; };
    Tracking = new AutoTracking(std::move(hooks), this);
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
    Tracking->watch(this, TrackSpeedButton);
    connect(Tracking, &AutoTracking::finished, this, [this](StopReason reason, int frame) {
        workflow_->setTrackingRuns(false);
        showTrackingStatus(reason, frame);
    });
    connect(Tracking, &AutoTracking::asked, this, &TTavoForm::askAboutCandidate);
    connect(Tracking, &AutoTracking::questionEnded, this, &TTavoForm::endCandidateQuestion);
    // A press on the video answers a question with the place it records; any picture shown
    // that the run did not move to ends it, and so does any box.
    connect(&session_, &MeasurementSession::pointAppended, Tracking, [this](int index) {
        const RecordedPoint& point = session_.points()[size_t(index)];
        Tracking->pointRecorded(point.frame, point.place);
    });
    connect(VideoMediaPlayer, &TMediaPlayer::pictureShown, Tracking, &AutoTracking::pictureShown);
    stoppingDialogs_->setBefore([this] { Tracking->stop(StopReason::ByUser); });
}

void TTavoForm::TrackSpeedButtonClick() {
    if (Tracking->running()) {
        Tracking->stop(StopReason::ByUser);
        return;
    }
    // The selected body is followed from its last point.
    const std::vector<RecordedPoint>& points = session_.points();
    const auto last = std::find_if(points.rbegin(), points.rend(), [this](const RecordedPoint& p) {
        return p.body == session_.selectedBody();
    });
    if (!VideoMediaPlayer->IsOpen() || !session_.recordingSetUp() || HelpVisible ||
        last == points.rend()) {
        TrackStatusLabel->setText(tr("Erst den Körper einmal anklicken."));
        describeTrackingStatus(
            tr("Automatisch verfolgen: Erst auf der Seite \"3. Aufzeichnung\" die Aufzeichnung "
               "einrichten und den Körper einmal anklicken; die Verfolgung geht vom letzten Punkt "
               "aus."));
        return;
    }
    const StopReason refused = Tracking->start(last->frame, last->place);
    // A run follows this body alone, also with "Alle Körper pro Bild" ticked: that tick is for
    // pressing the bodies in turn, and a pupil's press that answers the run's question is this
    // body's and moves the film on as the run does.
    workflow_->setTrackingRuns(Tracking->running());
    showTrackingStatus(refused, Tracking->lookedAt());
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
