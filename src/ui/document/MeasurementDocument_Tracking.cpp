// Automatic tracking of the measurement's selected body: when a run may start, the pictures it
// searches and how it records.

#include "ui/document/MeasurementDocument.h"

#include "core/WorkflowController.h"
#include "film/FilmSource.h"
#include "ui/document/AutoTracking.h"

#include <algorithm>
#include <memory>

namespace tavo {

namespace {

// The film's own pictures for tracking, read by a source of their own for one run: a film
// written anew under the same name is read anew, and nothing stays open after the run.
struct OwnPictures {
    std::unique_ptr<FilmSource> film;
};
// A run reads forwards: a few pictures of a large film are enough to keep.
constexpr qint64 kOwnPicturesBudget = qint64(64) << 20;

} // namespace

AutoTracking* MeasurementDocument::makeTracking() {
    AutoTracking::Hooks hooks;
    hooks.position = [this] { return window_.position(); };
    hooks.length = [this] { return window_.length(); };
    // A run goes on with the picture it moved to.
    hooks.show = [this](int32_t frame) { window_.showNow(frame); };
    // The film's own pixels, not the panel's copy, which may be scaled down. A film shown at its
    // own size gives them with the picture on screen. For one shown smaller the player would cut
    // them from the decoder its worker is decoding ahead with, and decode the picture again once
    // the worker has moved on: a reader of the run's own decodes forwards at the film's size.
    auto own = std::make_shared<OwnPictures>();
    hooks.filmPicture = [this, own] {
        const QSize size = window_.filmSize();
        if (window_.displaySize() != size) {
            try {
                if (!own->film) {
                    own->film = FilmSource::open(window_.filmPath());
                    own->film->setCacheBudget(kOwnPicturesBudget);
                }
                if (own->film->displaySize() == size)
                    return own->film->frame(window_.position());
            } catch (const std::exception&) {
                own->film.reset(); // the player's way below
            }
        }
        return window_.filmPixels();
    };
    // As a press on the video records: an error shows as the window shows its errors.
    hooks.record = [this](QPointF place, double confidence, bool confirmed) {
        bool recorded = false;
        const auto record = [&] {
            recorded = workflow_->recordTracked(place, confidence, confirmed);
        };
        if (window_.guarded)
            window_.guarded(record);
        else
            record();
        return recorded;
    };
    hooks.onVideo = [this](const QWidget* widget) {
        return window_.onVideo && window_.onVideo(widget);
    };
    hooks.release = [own] { own->film.reset(); };
    auto* tracking = new AutoTracking(std::move(hooks), this);

    // A press on the video answers a question with the place it records.
    connect(&session_, &MeasurementSession::pointAppended, tracking, [this, tracking](int index) {
        const RecordedPoint& point = session_.points()[size_t(index)];
        tracking->pointRecorded(point.frame, point.place);
    });
    connect(tracking, &AutoTracking::finished, this, [this](track::StopReason reason, int frame) {
        workflow_->setTrackingRuns(false);
        emit trackingStatus(reason, frame);
    });
    return tracking;
}

std::optional<RecordedPoint> MeasurementDocument::trackingStart() const {
    if (!window_.filmOpen() || !session_.recordingSetUp())
        return std::nullopt;
    const std::vector<RecordedPoint>& points = session_.points();
    const auto last = std::find_if(points.rbegin(), points.rend(), [this](const RecordedPoint& p) {
        return p.body == session_.selectedBody();
    });
    if (last == points.rend())
        return std::nullopt;
    return *last;
}

bool MeasurementDocument::startOrStopTracking() {
    if (tracking_->running()) {
        tracking_->stop(track::StopReason::ByUser);
        return true;
    }
    const std::optional<RecordedPoint> last = trackingStart();
    if (!last)
        return false;
    const track::StopReason refused = tracking_->start(last->frame, last->place);
    // A run follows this body alone, also with "Alle Körper pro Bild" ticked: that tick is for
    // pressing the bodies in turn, and a pupil's press that answers the run's question is this
    // body's and moves the film on as the run does.
    workflow_->setTrackingRuns(tracking_->running());
    emit trackingStatus(refused, tracking_->lookedAt());
    return true;
}

} // namespace tavo
