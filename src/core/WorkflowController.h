#pragma once

#include "core/MeasurementSession.h"

#include <QPoint>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>

namespace tavo {

// The workflow rules of a measurement, without widgets: what entering and leaving the
// recording page does, what a press on the video does and where undo and redo leave the film.
// The window lends the film, its pages and its questions through hooks.
class WorkflowController {
public:
    enum Page { FilmPage = 0, SetUpPage = 1, RecordingPage = 2 };

    struct Hooks {
        std::function<bool()> filmOpen;
        std::function<int32_t()> position;  // the picture shown
        std::function<void(int32_t)> seek;  // shows that picture
        std::function<void()> step;         // one step forward, as the forward button does
        std::function<Page()> page;         // the page shown
        std::function<void(Page)> showPage; // shows a page as the program does (its show
                                            // handler runs, its change handler does not)
        std::function<bool()> mayRelease;   // "Beim Verlassen …": false keeps the recording
        std::function<void()> incomplete;   // "Initialisierung unvollständig!"
    };

    WorkflowController(MeasurementSession& session, Hooks hooks);

    // The recording page is shown: a recording is set up when it can start.
    void recordingPageShown();
    // The user changed the page (the new page's show handler has run).
    void pageChanged();
    // A press on the video: places an armed calibration mark, or records the body and moves
    // the film on. `filmPixel`: a film pixel aimed at more finely than the panel pixel.
    void press(QPoint pixel, std::optional<QPoint> filmPixel = std::nullopt);
    // The body found by automatic tracking at `place` (film pixels, sub-pixel) on the picture
    // shown, with the tracker's `confidence`; `confirmed`: the pupil was asked and said yes.
    // Recorded as a press is, while a recording is set up: stored once, then the film moves on.
    // False when nothing was recorded.
    bool recordTracked(QPointF place, double confidence, bool confirmed);
    // Undo of the last recorded point (the film shows its picture, so the next press records it
    // anew) and its redo (the film where that press had moved it).
    void undo();
    void redo();

    // With several bodies: each press selects the next body, and the film moves on only after
    // the last body was pressed on the picture ("Alle Körper pro Bild").
    void setAllBodiesPerPicture(bool on) { allBodiesPerPicture_ = on; }
    // While automatic tracking runs, it follows the selected body alone: a press (the pupil's
    // answer to its question) records that body and moves the film on, whatever the tick says.
    void setTrackingRuns(bool runs) { trackingRuns_ = runs; }

private:
    void record(QPointF place);
    // The entry's check of the scale: ComputeScale, or back to the page of the failing text.
    void computeScaleOrGoBack();
    // After `point` was recorded: selects the next body and gives true when it is to be pressed
    // on the same picture.
    bool nextBodyOnThisPicture(const RecordedPoint& point);

    MeasurementSession& session_;
    Hooks hooks_;
    bool allBodiesPerPicture_ = false;
    bool trackingRuns_ = false;
    bool setUpOnEntry_ = false; // the recording page's last showing set up a recording
};

} // namespace tavo
