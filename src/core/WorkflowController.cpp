#include "core/WorkflowController.h"

#include "core/Errors.h"
#include "core/FrameRateText.h"
#include "core/NumberText.h"

#include <QCoreApplication>

namespace tavo {

namespace {
QPointF centreOf(QPoint filmPixel) {
    return QPointF(filmPixel) + QPointF(0.5, 0.5);
}
} // namespace

WorkflowController::WorkflowController(MeasurementSession& session, Hooks hooks)
    : session_(session), hooks_(std::move(hooks)) {}

// A recording is set up only when it can start: an entry the change handling refuses sets up
// nothing.
void WorkflowController::recordingPageShown() {
    setUpOnEntry_ = !session_.state().RecordingActive && session_.InitComplete();
    if (setUpOnEntry_)
        session_.startRecording();
}

void WorkflowController::pageChanged() {
    if (hooks_.page() != RecordingPage && session_.state().RecordingActive) {
        if (hooks_.mayRelease())
            session_.releaseRecording();
        else
            hooks_.showPage(RecordingPage);
    }
    // Whether chosen by the user or switched back to above, the recording page needs a
    // complete calibration.
    if (hooks_.page() == RecordingPage) {
        if (session_.InitComplete()) {
            // A recording kept since an earlier refusal takes presses again.
            session_.armClick(cmRecord);
            computeScaleOrGoBack();
        } else {
            hooks_.incomplete();
            hooks_.showPage(SetUpPage);
        }
    }
    // Presses on the video record only while the recording page is shown.
    if (hooks_.page() != RecordingPage && session_.state().ClickMode == cmRecord)
        session_.armClick(cmNone);
}

// A scale that cannot measure would record a whole film of wrong numbers: the entry is taken
// back (the recording set up by it released, no click armed) and the page where the text can be
// mended is shown, then the error.
void WorkflowController::computeScaleOrGoBack() {
    try {
        // A length of 0 gives 0 for every x and y without any error of its own.
        const QString distance = session_.distanceText();
        bool zero = false;
        try {
            zero = ParseDecimalText(distance) == 0;
        } catch (const EConvertError&) {
        }
        if (zero)
            throw EMeasureError(QCoreApplication::translate(
                "tavo::Workflow", "Die Länge des Maßstabs (Distanz) darf nicht 0 sein."));
        session_.ComputeScale();
    } catch (const TavoError&) {
        bool rateReadable = true;
        try {
            ParseFrameRateText(session_.fpsText(), LocaleDecimalSeparator());
        } catch (const EConvertError&) {
            rateReadable = false;
        }
        if (setUpOnEntry_)
            session_.releaseRecording();
        session_.armClick(cmNone);
        hooks_.showPage(rateReadable ? SetUpPage : FilmPage);
        throw;
    }
}

void WorkflowController::press(QPoint pixel, std::optional<QPoint> filmPixel) {
    // One place for every press: the aimed film pixel's centre, or the pressed panel pixel's
    // centre mapped through the scale the film is shown at.
    const QPointF place = filmPixel ? centreOf(*filmPixel) : session_.filmPlaceOf(pixel);
    if (session_.state().ClickMode == cmRecord)
        record(place);
    else
        session_.placeCalibrationMark(place);
}

void WorkflowController::record(QPointF place) {
    // Everything that can fail comes before the point is stored, so a press that cannot be
    // recorded leaves neither an empty row behind nor a moved film.
    const int32_t frame = hooks_.position();
    const RecordedPoint point = session_.measurePlace(frame, place);
    if (!hooks_.filmOpen())
        throw EMCIDeviceError(messages::noDevice());
    session_.appendPoint(point);
    if (!nextBodyOnThisPicture(point))
        hooks_.step();
}

bool WorkflowController::nextBodyOnThisPicture(const RecordedPoint& point) {
    const int bodies = int(session_.bodies().size());
    if (!allBodiesPerPicture_ || trackingRuns_ || bodies < 2)
        return false;
    const bool another = point.body + 1 < bodies;
    session_.selectBody(another ? point.body + 1 : 0);
    return another;
}

bool WorkflowController::recordTracked(QPointF place, double confidence, bool confirmed) {
    if (session_.state().ClickMode != cmRecord)
        return false;
    RecordedPoint point = session_.measurePlace(hooks_.position(), place);
    point.tracked = true;
    point.confidence = confidence;
    point.confirmed = confirmed;
    if (!hooks_.filmOpen())
        throw EMCIDeviceError(messages::noDevice());
    session_.appendPoint(point);
    hooks_.step();
    return true;
}

// Without a film nothing is undone, and undo acts only in a recording set up (the session's
// rule): after another film was opened the points are the old film's.
void WorkflowController::undo() {
    if (!hooks_.filmOpen())
        return;
    if (const auto point = session_.undoLastPoint()) {
        hooks_.seek(point->frame);
        // The next press records that body again.
        session_.selectBody(point->body);
    }
}

void WorkflowController::redo() {
    if (!hooks_.filmOpen())
        return;
    if (const auto point = session_.redoPoint())
        hooks_.seek(nextBodyOnThisPicture(*point) ? point->frame : point->frame + 1);
}

} // namespace tavo
