#pragma once

#include "core/Body.h"
#include "core/FilmCalibration.h"
#include "core/FilmClock.h"
#include "core/Fraction.h"
#include "core/MeasurementState.h"

#include <QChar>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavo {

// One recorded press on the moving body, in the calibration in force when it was made.
struct RecordedPoint {
    int32_t frame = 0;    // the frame on screen when the body was pressed
    QPointF place;        // where the body is, in film pixels (the pixel's centre for a press)
    long double t = 0.0L; // seconds since the frame of t = 0
    long double x = 0.0L; // millimetres along the X axis from the Y axis
    long double y = 0.0L; // millimetres along the Y axis from the X axis, upwards
    // The decimal separator of the regional settings when the point was recorded: its texts
    // keep it even when the settings change later.
    QChar decimalSeparator = QLatin1Char('.');
    // The decimals of t, fixed for a whole recording by the film's clock (2 on an even 25, 50 or
    // 100 pictures per second).
    int timeDecimals = 2;
    // The point was found by automatic tracking at `place`, to a fraction of a pixel.
    bool tracked = false;
    // How sure automatic tracking was of `place` (track::FilmTracker's confidence); none for a
    // press.
    std::optional<double> confidence;
    // Tracking was not sure of `place`: the pupil was asked and confirmed it.
    bool confirmed = false;
    // The body pressed, an index into the session's bodies.
    int body = 0;
};

// The five calibration steps; each is done once its value has been given since the last reset.
enum class CalibrationStep { XAxis, YAxis, ScaleMin, ScaleMax, T0 };

// The measurement of one film: calibration (axes, scale ends, the typed distance and frame
// rate, t = 0), what the next press on the video does, and the recorded points as numbers, in
// the order they were recorded. The window's controls show it; the table, the exports and
// every other view read it. Failures are the program's errors (core/Errors.h); an operation
// that fails keeps what it stored before the failing step.
struct MeasurementSnapshot;

class MeasurementSession : public QObject {
    Q_OBJECT

public:
    explicit MeasurementSession(QObject* parent = nullptr);

    const MeasurementState& state() const { return state_; }

    // Everything the session holds as one value (the film, page and position are the window's
    // and left as they are), and the session set back to such a value: every signal follows as
    // if each step had been done anew; what undo kept is dropped. The film's clock and scale
    // are the open film's and are set before.
    void fillSnapshot(MeasurementSnapshot& snapshot) const;
    void restore(const MeasurementSnapshot& snapshot);

    // The reset for a newly opened film: every step undone, no click armed, t = 0 unset, the
    // recording released, the axes upright. FilmExt, axis and scale marks, texts, Fps,
    // MmPerPixel and the points are kept.
    void resetForFilm();
    void setFilmExt(const QString& filmExt);
    // The open film's clock and the width over height of its pixels (1: square).
    void setFilmClock(std::shared_ptr<const FilmClock> clock);
    const FilmClock& filmClock() const { return *clock_; }
    void setPixelAspect(double aspect);
    // How many film pixels one panel pixel shows now, across and down (1 unless the film is
    // shown reduced or its pixels are not square). Only what is drawn and the panel values of
    // the state follow it; the calibration and the points stay film places.
    void setFilmScale(QPointF filmPixelsPerPanelPixel);
    QPointF filmScale() const { return filmScale_; }
    // The centre of a panel pixel as a film place, and the panel pixel that shows a place.
    QPointF filmPlaceOf(QPoint pixel) const;
    QPoint panelPixelOf(QPointF place) const;
    QPointF panelPointOf(QPointF place) const;
    // The frame-rate text the program offers for the film. It replaces the typed text only
    // while that is the text offered before (a rate the pupil typed stays); the typed text keeps
    // the film's own times exactly while it has the offered text's value.
    void offerFpsText(const QString& text);

    // Arms what the next press on the video does.
    void armClick(ClickModeValue mode);
    // Takes `frame` as t = 0.
    void setT0Frame(int32_t frame);
    // A press on the film place `place` while a calibration click is armed: places that axis or
    // scale end (or turns the axes through it, or places the pivot), marks its step done (the
    // pivot is no step) and disarms. False (nothing
    // changed) when no calibration click is armed. An X axis counts only by its v, a Y axis by
    // its u.
    bool placeCalibrationMark(QPointF place);
    // The same for a press on the centre of a panel pixel.
    bool placeCalibrationPoint(QPoint pixel) { return placeCalibrationMark(filmPlaceOf(pixel)); }

    bool isDone(CalibrationStep step) const { return done_[size_t(step)]; }
    // The calibration: marks in film places, angle, pixel aspect and scale.
    const FilmCalibration& calibration() const { return calibration_; }
    QPointF xAxisPlace() const { return calibration_.xAxis; }
    QPointF yAxisPlace() const { return calibration_.yAxis; }

    // Turned axes: the X axis runs through the X-axis mark at `degrees` counter-clockwise from
    // the picture's horizontal, +x to the right, +y perpendicular to it and up; the Y axis runs
    // through the Y-axis mark. 0 (the start) is the upright system.
    long double axisAngleDegrees() const { return calibration_.angleDegrees; }
    void setAxisAngleDegrees(long double degrees);
    // Turns the X axis so that it runs through the X-axis mark and `place` (film pixels), +x
    // pointing to the right on the screen. EMeasureError, and nothing turned, without an X-axis
    // mark or when `place` is that mark.
    void turnXAxisThrough(QPointF place);

    // The pivot of a pendulum as a film place, placed by a press while cmPivot is armed; none
    // until then and after another film was opened. Its x and y in mm along the axes come from
    // the same calibration as every point's.
    const std::optional<QPointF>& pivot() const { return calibration_.pivot; }
    void setPivot(std::optional<QPointF> place);
    std::optional<QPointF> pivotLengths() const;

    // The typed texts: frame rate ("25" at start) and the scale's length in millimetres.
    const QString& fpsText() const { return fpsText_; }
    void setFpsText(const QString& text);
    const QString& distanceText() const { return distanceText_; }
    void setDistanceText(const QString& text);

    // All five steps done and a distance typed (any text, blanks too).
    bool InitComplete() const;
    // Fps from the frame-rate text, then the scale (millimetres per square unit, and from it
    // MmPerPixel) from the distance text and the scale ends; each is stored as soon as it is
    // known, so a failure keeps the scale as it was.
    void ComputeScale();

    // A fresh recording: no points, recording clicks armed, RecordingActive set.
    void startRecording();
    // The user agreed to leave the recording: RecordingActive cleared, the points stay until
    // the next recording starts.
    void releaseRecording();

    // The point a press at `pixel` on `frame` gives in the current calibration. Raises the
    // floating-point errors (frame rate 0) before anything is stored.
    RecordedPoint measurePress(int32_t frame, QPoint pixel) const;
    // The point the body at `place` (film pixels, finer than a panel pixel) on `frame` gives.
    RecordedPoint measurePlace(int32_t frame, QPointF place) const;
    // x and y in mm along the axes of a place in film pixels, in the current calibration.
    QPointF lengthsAt(QPointF place) const;
    // The decimals of t that a recording started now writes.
    int timeDecimals() const;
    // Appends a point and gives its index. A new point drops what undo has kept for redo.
    int appendPoint(const RecordedPoint& point);
    // Keeps the sub-pixel place (film pixels) that automatic tracking found for the point at
    // `index`; its x and y become those of the place.
    void setTrackedPlace(int index, QPointF place);
    // Removes the last point, if any.
    void removeLastPoint();
    // Removes every point (the table goes back to its header row).
    void ResetMeasurementTable();
    const std::vector<RecordedPoint>& points() const { return points_; }

    // The bodies recorded on the film: one to begin with. A press records a point of the
    // selected one; a second point of a body on one picture stands for the first (the first
    // comes back when the second is undone).
    const std::vector<Body>& bodies() const { return bodies_; }
    int selectedBody() const { return selectedBody_; }
    void selectBody(int body);
    // Adds "Körper <n>" and selects it; gives its index.
    int addBody();
    // Removes a body (never the last one) with its points; the bodies after it move up. What
    // undo kept for redo goes.
    void removeBody(int body);
    void renameBody(int body, const QString& name);
    void setBodyMass(int body, std::optional<double> grams);

    // A recording is set up and presses on the video record: the recording table was started
    // and not released, and no calibration click has been armed since.
    bool recordingSetUp() const { return state_.RecordingActive && state_.ClickMode == cmRecord; }
    // Undo of the last recording click, only while a recording is set up: the last point is
    // removed and kept for redo. Gives the removed point; nothing when there is none.
    std::optional<RecordedPoint> undoLastPoint();
    // Records again the point undone last, while a recording is set up and nothing was recorded
    // since. Gives that point; nothing when there is none.
    std::optional<RecordedPoint> redoPoint();
    bool canRedo() const { return !redoPoints_.empty(); }

    // The points have changed since the last export wrote them: a point was recorded or one
    // was taken back by undo.
    bool hasUnexportedPoints() const {
        return points_.size() > exportedCount_ || undoneSinceExport_;
    }
    void markExported() {
        exportedCount_ = points_.size();
        undoneSinceExport_ = false;
    }
    // No export holds the points (a measurement recovered after a crash).
    void markUnexported() {
        exportedCount_ = 0;
        undoneSinceExport_ = false;
    }

signals:
    void clickModeChanged(int clickMode);
    // The axes were turned.
    void axisAngleChanged();
    // A step was done or undone, or its value changed.
    void calibrationChanged();
    // An axis or scale end was placed (its film place is in calibration()).
    void calibrationPointPlaced(tavo::CalibrationStep step);
    // The pivot was placed, moved or removed.
    void pivotChanged();
    void fpsTextChanged(const QString& text);
    void distanceTextChanged(const QString& text);
    // The points were reset, one was appended at `index`, or the last one (at `index`) removed;
    // pointsChanged() follows each of them, and follows alone when a point's tracked place was
    // kept.
    void pointsReset();
    void pointAppended(int index);
    void pointRemoved(int index);
    void pointsChanged();
    // RecordingActive changed.
    void recordingChanged();
    // A body was added (and selected), removed (pointsChanged() follows), renamed or given a
    // mass.
    void bodiesChanged();
    // Another of the bodies was selected; nothing of the measurement's bodies changed.
    void selectedBodyChanged();

private:
    void setDone(CalibrationStep step);
    void setClickMode(uint8_t mode);
    void setRecordingActive(bool active);
    int pushPoint(const RecordedPoint& point);
    struct RecordingTiming timing() const;
    // The panel values of the state for the film as shown now.
    void showStateOnPanel();

    MeasurementState state_;
    std::array<bool, 5> done_{};
    FilmCalibration calibration_;
    QPointF filmScale_{1, 1};
    std::shared_ptr<const FilmClock> clock_ = std::make_shared<FilmClock>();
    Fraction offeredRate_{25, 1};
    Fraction rate_{0, 1};
    int recordingDecimals_ = 0; // fixed for the running recording; 0 until known
    QString offeredText_ = QStringLiteral("25");
    QString fpsText_ = QStringLiteral("25");
    QString distanceText_;
    std::vector<RecordedPoint> points_;
    size_t exportedCount_ = 0; // the leading points the last export wrote
    bool undoneSinceExport_ = false;
    // Points taken back by undo, the last undone at the back.
    std::vector<RecordedPoint> redoPoints_;
    std::vector<Body> bodies_{bodyNumbered(0)};
    int selectedBody_ = 0;
};

} // namespace tavo
