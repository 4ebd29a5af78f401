/*
 * Holds one film's measurement, its calibration, timing, bodies and points, and reports changes by
 * signals. Marks are kept as film places, and showStateOnPanel derives the panel values in state_
 * from them. ComputeScale turns the two typed texts into the rate and scale; measurePlace uses
 * whichever rate and scale ComputeScale or restore stored last, so it has to run after them. A
 * measured point is stored only by appendPoint. Points name their body by its index in bodies_,
 * which removeBody keeps in step.
 */
#include "core/MeasurementSession.h"

#include "core/Calibration.h"
#include "core/Errors.h"
#include "core/ExtendedMath.h"
#include "core/FilmCalibration.h"
#include "core/FilmTime.h"
#include "core/FrameRateText.h"
#include "core/MeasurementLimits.h"
#include "core/MeasurementSnapshot.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// A point as the session keeps it: a tracked confidence within [0, 1], whatever made it.
RecordedPoint madeValid(RecordedPoint point) {
    if (point.confidence)
        point.confidence = validConfidence(*point.confidence);
    return point;
}

} // namespace

MeasurementSession::MeasurementSession(QObject* parent) : QObject(parent) {}

// The places of the four marks and both texts stay. Clearing done_ makes InitComplete false until
// every step has been made again.
void MeasurementSession::resetForFilm() {
    done_.fill(false);
    setClickMode(cmNone);
    // No picture has the number −1: on a clock with stored times, recordingTime fails until t = 0
    // is set.
    state_.T0Frame = -1;
    setRecordingActive(false);
    // What undo kept belongs to the film that was shown.
    redoPoints_.clear();
    // Another film brings its own axes; a measurement reopened brings its angle back.
    setAxisAngleDegrees(0);
    setPivot(std::nullopt);
    emit calibrationChanged();
}

void MeasurementSession::setFilmExt(const QString& filmExt) {
    state_.FilmExt = filmExt;
}

void MeasurementSession::setFilmClock(std::shared_ptr<const FilmClock> clock) {
    // timing() hands out a plain pointer that recordingTime dereferences untested, so a null clock
    // is replaced by a default one: even, at 25 pictures per second.
    clock_ = clock ? std::move(clock) : std::make_shared<FilmClock>();
}

void MeasurementSession::setPixelAspect(double aspect) {
    // The aspect multiplies every horizontal distance, so an unusable one becomes 1, which stands
    // for square pixels.
    calibration_.pixelAspect = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
}

void MeasurementSession::setFilmScale(QPointF filmPixelsPerPanelPixel) {
    // Film places are divided by this scale to reach the panel, so 0, negative and non-finite
    // values fall back to 1 : 1.
    const bool usable = filmPixelsPerPanelPixel.x() > 0 && filmPixelsPerPanelPixel.y() > 0 &&
                        std::isfinite(filmPixelsPerPanelPixel.x()) &&
                        std::isfinite(filmPixelsPerPanelPixel.y());
    filmScale_ = usable ? filmPixelsPerPanelPixel : QPointF(1, 1);
    showStateOnPanel();
}

QPointF MeasurementSession::filmPlaceOf(QPoint pixel) const {
    return filmPlaceOfPanelPixel(pixel, filmScale_);
}

QPoint MeasurementSession::panelPixelOf(QPointF place) const {
    return panelPixelOfPlace(place, filmScale_);
}

QPointF MeasurementSession::panelPointOf(QPointF place) const {
    return panelPointOfPlace(place, filmScale_);
}

// Has to run after a change to the axis marks, mmPerUnit or filmScale_, or state_ keeps old
// values. For example, 0.5 mm per unit at 2 film pixels per panel pixel gives 1 mm per panel
// pixel.
void MeasurementSession::showStateOnPanel() {
    state_.XAxisY = panelPixelOf(calibration_.xAxis).y();
    state_.YAxisX = panelPixelOf(calibration_.yAxis).x();
    // Film y pixels are square units; a panel pixel shows filmScale_.y() of them.
    state_.MmPerPixel =
        filmScale_.y() == 1
            ? calibration_.mmPerUnit
            : float(calibration_.mmPerUnit * static_cast<long double>(filmScale_.y()));
}

void MeasurementSession::offerFpsText(const QString& text) {
    // A field text that differs from the last offer counts as typed and survives a new one: after
    // the offer "25" and the entry "50", offering "30" changes only the offered text and rate. The
    // comparison must come before offeredText_ is overwritten.
    const bool typed = fpsText_ != offeredText_;
    try {
        offeredRate_ = ParseFrameRateText(text, LocaleDecimalSeparator());
    } catch (const EConvertError&) {
        offeredRate_ = {25, 1}; // the program only ever offers rates it reads
    }
    offeredText_ = text;
    if (!typed)
        setFpsText(text);
}

// Counterpart of restore: a value added here comes back only if restore reads it too. Undone
// points, the film's clock and its scale on the panel are not included.
void MeasurementSession::fillSnapshot(MeasurementSnapshot& snapshot) const {
    snapshot.clickMode = state_.ClickMode;
    const auto mark = [this](CalibrationStep step, QPointF place) {
        return CalibrationMark{isDone(step), place};
    };
    snapshot.xAxis = mark(CalibrationStep::XAxis, calibration_.xAxis);
    snapshot.yAxis = mark(CalibrationStep::YAxis, calibration_.yAxis);
    snapshot.scaleMin = mark(CalibrationStep::ScaleMin, calibration_.scaleMin);
    snapshot.scaleMax = mark(CalibrationStep::ScaleMax, calibration_.scaleMax);
    snapshot.t0Done = isDone(CalibrationStep::T0);
    snapshot.t0Frame = state_.T0Frame;
    snapshot.axisAngleDegrees = calibration_.angleDegrees;
    snapshot.turnPoint = calibration_.turnPoint;
    snapshot.pivot = calibration_.pivot;
    snapshot.pixelAspect = calibration_.pixelAspect;
    snapshot.fpsText = fpsText_;
    snapshot.offeredFpsText = offeredText_;
    snapshot.distanceText = distanceText_;
    snapshot.fps = state_.Fps;
    snapshot.rate = rate_;
    snapshot.mmPerUnit = calibration_.mmPerUnit;
    snapshot.timeDecimals = recordingDecimals_;
    snapshot.recordingActive = state_.RecordingActive;
    snapshot.points = points_;
    snapshot.bodies = bodies_;
    snapshot.selectedBody = selectedBody_;
}

void MeasurementSession::restore(const MeasurementSnapshot& snapshot) {
    ResetMeasurementTable();
    // The film's scale on the panel and its pixel aspect are the open film's: the places are
    // film places whatever size the film was shown at when they were made.
    done_ = {snapshot.xAxis.done, snapshot.yAxis.done, snapshot.scaleMin.done,
             snapshot.scaleMax.done, snapshot.t0Done};
    calibration_.xAxis = snapshot.xAxis.place;
    calibration_.yAxis = snapshot.yAxis.place;
    calibration_.scaleMin = snapshot.scaleMin.place;
    calibration_.scaleMax = snapshot.scaleMax.place;
    calibration_.mmPerUnit = snapshot.mmPerUnit;
    state_.T0Frame = snapshot.t0Frame;
    state_.Fps = snapshot.fps;
    rate_ = snapshot.rate;
    recordingDecimals_ = snapshot.timeDecimals;
    // The saved texts stand as they were, in this program's decimal sign.
    const QChar separator = LocaleDecimalSeparator();
    // Makes the field look untouched, so that offerFpsText does not take its present text for a
    // typed one. The saved field text follows separately and may differ from the offer.
    offeredText_ = fpsText_;
    offerFpsText(frameRateTextWith(snapshot.offeredFpsText, separator));
    setFpsText(frameRateTextWith(snapshot.fpsText, separator));
    setDistanceText(snapshot.distanceText);
    setAxisAngleDegrees(snapshot.axisAngleDegrees);
    // Set after the angle, because setAxisAngleDegrees clears the turn point.
    calibration_.turnPoint = snapshot.turnPoint;
    setPivot(snapshot.pivot);
    // Needs the marks and mmPerUnit in place, which were assigned above without updating state_.
    showStateOnPanel();
    setRecordingActive(snapshot.recordingActive);
    setClickMode(snapshot.clickMode);
    const std::pair<CalibrationStep, const CalibrationMark*> marks[] = {
        {CalibrationStep::XAxis, &snapshot.xAxis},
        {CalibrationStep::YAxis, &snapshot.yAxis},
        {CalibrationStep::ScaleMin, &snapshot.scaleMin},
        {CalibrationStep::ScaleMax, &snapshot.scaleMax}};
    for (const auto& [step, mark] : marks)
        if (mark->done)
            emit calibrationPointPlaced(step);
    // done_ was assigned directly and not through setDone, so the signal is sent here, once for
    // all steps.
    emit calibrationChanged();
    // At least one body must exist: with an empty list the clamp below would get the upper bound
    // −1. The bodies come before the points, which refer to them by index.
    bodies_ = snapshot.bodies.empty() ? std::vector<Body>{bodyNumbered(0)} : snapshot.bodies;
    selectedBody_ = std::clamp(snapshot.selectedBody, 0, int(bodies_.size()) - 1);
    emit bodiesChanged();
    // The views take the points as one reset, not one by one.
    points_.clear();
    for (const RecordedPoint& point : snapshot.points)
        points_.push_back(madeValid(point));
    emit pointsReset();
    emit pointsChanged();
    // What the file holds was written: nothing is lost by closing now.
    markExported();
}

void MeasurementSession::armClick(ClickModeValue mode) {
    setClickMode(mode);
}

void MeasurementSession::setClickMode(uint8_t mode) {
    if (state_.ClickMode == mode)
        return;
    state_.ClickMode = mode;
    emit clickModeChanged(mode);
}

void MeasurementSession::setDone(CalibrationStep step) {
    // The step's value is the index, so the list restore assigns to done_ must follow the order of
    // CalibrationStep.
    done_[size_t(step)] = true;
    emit calibrationChanged();
}

// The picture of t = 0 comes as a number and not through placeCalibrationMark, yet it counts as a
// step for InitComplete like the four marks.
void MeasurementSession::setT0Frame(int32_t frame) {
    state_.T0Frame = frame;
    setDone(CalibrationStep::T0);
}

// Gives a place to the armed mode, which is used up by it. In a mode that sets no mark, such as
// cmRecord, it changes nothing and returns false, so the caller can use the press otherwise.
bool MeasurementSession::placeCalibrationMark(QPointF place) {
    if (state_.ClickMode == cmTurnXAxis) {
        // Released before the turn, which can throw: a refused second point leaves no mode armed.
        setClickMode(cmNone);
        turnXAxisThrough(place);
        return true;
    }
    if (state_.ClickMode == cmPivot) {
        setClickMode(cmNone);
        setPivot(place);
        return true;
    }
    CalibrationStep step;
    switch (state_.ClickMode) {
    case cmXAxis:
        step = CalibrationStep::XAxis;
        calibration_.xAxis = place;
        break;
    case cmYAxis:
        step = CalibrationStep::YAxis;
        calibration_.yAxis = place;
        break;
    case cmMin:
        step = CalibrationStep::ScaleMin;
        calibration_.scaleMin = place;
        break;
    case cmMax:
        step = CalibrationStep::ScaleMax;
        calibration_.scaleMax = place;
        break;
    default:
        return false;
    }
    // When calibrationPointPlaced goes out, the panel values are current and the mode is released,
    // but the step's done flag is set only afterwards, with calibrationChanged.
    showStateOnPanel();
    setClickMode(cmNone);
    emit calibrationPointPlaced(step);
    setDone(step);
    return true;
}

void MeasurementSession::setAxisAngleDegrees(long double degrees) {
    if (!std::isfinite(degrees))
        throw EMeasureError(QCoreApplication::translate("tavo::Measurement",
                                                        "Der Winkel der Achsen ist keine Zahl"));
    // One turn and its multiples name the same axes: keep the angle within (-180°, 180°].
    degrees = std::fmod(degrees, 360.0L);
    // fmod keeps the sign and leaves a value between −360 and 360: 315 becomes −45, −200 becomes
    // 160, and −180 becomes 180.
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    if (degrees == 0)
        degrees = 0; // no negative zero
    // Dropped even when the angle stays the same, since the point belongs to one particular turn.
    // Callers that have a turn point store it after this call.
    calibration_.turnPoint.reset();
    if (calibration_.angleDegrees == degrees)
        return;
    calibration_.angleDegrees = degrees;
    emit axisAngleChanged();
}

void MeasurementSession::turnXAxisThrough(QPointF place) {
    // The X axis mark is the fixed end of the line; the place given here only sets the direction.
    if (!isDone(CalibrationStep::XAxis))
        throw EMeasureError(QCoreApplication::translate(
            "tavo::Measurement", "Erst die X-Achse setzen, dann die Achsen drehen"));
    const std::optional<long double> degrees =
        axisAngleThrough(calibration_.xAxis, place, calibration_.pixelAspect);
    if (!degrees)
        throw EMeasureError(QCoreApplication::translate(
            "tavo::Measurement", "Der zweite Punkt der X-Achse liegt auf dem ersten: "
                                 "Die Achsen bleiben, wie sie sind"));
    setAxisAngleDegrees(*degrees);
    calibration_.turnPoint = place;
}

void MeasurementSession::setPivot(std::optional<QPointF> place) {
    // A place with a non-finite coordinate counts as no pivot.
    if (place && !(std::isfinite(place->x()) && std::isfinite(place->y())))
        place.reset();
    if (calibration_.pivot == place)
        return;
    calibration_.pivot = place;
    emit pivotChanged();
}

// Worked out anew on each call, so the lengths follow later changes of axes, angle and scale.
std::optional<QPointF> MeasurementSession::pivotLengths() const {
    if (!calibration_.pivot)
        return std::nullopt;
    return lengthsAt(*calibration_.pivot);
}

void MeasurementSession::setFpsText(const QString& text) {
    // An equal text sends no signal, so a field that writes its text back in answer to
    // fpsTextChanged ends the exchange here.
    if (fpsText_ == text)
        return;
    fpsText_ = text;
    emit fpsTextChanged(text);
}

void MeasurementSession::setDistanceText(const QString& text) {
    if (distanceText_ == text)
        return;
    distanceText_ = text;
    emit distanceTextChanged(text);
}

bool MeasurementSession::InitComplete() const {
    for (bool done : done_)
        if (!done)
            return false;
    // Any text counts, blanks too; it is read as a number only by ComputeScale.
    return !distanceText_.isEmpty();
}

// Fixes the rate, decimals and scale for points measured from now on; those already recorded keep
// their t, x and y. Errors from reading the texts or from mmPerUnitFor pass to the caller.
void MeasurementSession::ComputeScale() {
    // Times use this exact ratio: "29,97" gives 2997/100, while Fps becomes (2997 + 50) / 100 =
    // 30.
    rate_ = ParseFrameRateText(fpsText_, LocaleDecimalSeparator());
    // A decimal rate keeps its nearest whole number here; times use the exact rate.
    state_.Fps =
        rate_.den == 1 ? int32_t(rate_.num) : int32_t((rate_.num + rate_.den / 2) / rate_.den);
    // 0 means not fixed yet. The first call during a recording settles the count from the rate
    // just read, and later calls leave it, so the recording's times keep one number of decimals.
    if (state_.RecordingActive && recordingDecimals_ == 0)
        recordingDecimals_ = timeDecimalsFor(timing());
    const long double distance = ParseDecimalText(distanceText_);
    calibration_.mmPerUnit = mmPerUnitFor(distance, calibration_.scaleMin, calibration_.scaleMax,
                                          calibration_.pixelAspect);
    showStateOnPanel();
}

RecordingTiming MeasurementSession::timing() const {
    RecordingTiming timing;
    // Borrowed from clock_: the result must not be used after setFilmClock has replaced the clock.
    timing.clock = clock_.get();
    timing.t0Picture = state_.T0Frame;
    timing.rate = rate_;
    // Compared by value and not as text, so a typed "29,970" still counts as the offered "29,97".
    // The test for 0 comes first because sameValue allows no zero denominator.
    timing.rateAsOffered = rate_.den != 0 && sameValue(rate_, offeredRate_);
    return timing;
}

int MeasurementSession::timeDecimals() const {
    // Until the count is fixed, each call derives it again from the film's pictures.
    return recordingDecimals_ != 0 ? recordingDecimals_ : timeDecimalsFor(timing());
}

void MeasurementSession::startRecording() {
    ResetMeasurementTable();
    // Lets the next ComputeScale choose the decimals, which it does only while the recording is
    // active.
    recordingDecimals_ = 0;
    setClickMode(cmRecord);
    setRecordingActive(true);
}

void MeasurementSession::releaseRecording() {
    // Only the flag falls: click mode, points and decimals stay as they are.
    setRecordingActive(false);
}

void MeasurementSession::setRecordingActive(bool active) {
    if (state_.RecordingActive == active)
        return;
    state_.RecordingActive = active;
    emit recordingChanged();
}

RecordedPoint MeasurementSession::measurePress(int32_t frame, QPoint pixel) const {
    return measurePlace(frame, filmPlaceOf(pixel));
}

// Builds a point for the selected body without storing it; appendPoint does that.
RecordedPoint MeasurementSession::measurePlace(int32_t frame, QPointF place) const {
    RecordedPoint point;
    point.frame = frame;
    point.place = place;
    // Throws for a picture without a time of its own, before the session has changed in any way.
    point.t = recordingTime(timing(), frame);
    const MeasuredPlace measured = millimetresOf(calibration_, place);
    point.x = measured.x;
    point.y = measured.y;
    point.decimalSeparator = LocaleDecimalSeparator();
    point.timeDecimals = timeDecimals();
    point.body = selectedBody_;
    return point;
}

QPointF MeasurementSession::lengthsAt(QPointF place) const {
    const MeasuredPlace measured = millimetresOf(calibration_, place);
    return {double(measured.x), double(measured.y)};
}

// Moves a recorded point and takes x and y anew with the present calibration; its picture, t and
// body stay. An index outside the list is ignored.
void MeasurementSession::setTrackedPlace(int index, QPointF place) {
    if (index < 0 || size_t(index) >= points_.size())
        return;
    RecordedPoint& point = points_[size_t(index)];
    point.place = place;
    point.tracked = true;
    const MeasuredPlace measured = millimetresOf(calibration_, place);
    point.x = measured.x;
    point.y = measured.y;
    emit pointPlaceChanged(index);
    emit pointsChanged();
}

int MeasurementSession::appendPoint(const RecordedPoint& point) {
    // A new point ends the chain of undone ones, which would otherwise come back behind it.
    // redoPoint calls pushPoint directly, so the points still waiting are kept.
    redoPoints_.clear();
    return pushPoint(point);
}

int MeasurementSession::pushPoint(const RecordedPoint& point) {
    points_.push_back(madeValid(point));
    const int index = int(points_.size()) - 1;
    emit pointAppended(index);
    emit pointsChanged();
    return index;
}

void MeasurementSession::removeLastPoint() {
    if (points_.empty())
        return;
    points_.pop_back();
    // Keeps the count within the list: with 5 of 5 exported, removing one and adding another
    // leaves 4 of 5.
    exportedCount_ = std::min(exportedCount_, points_.size());
    // After the removal, the size equals the index the point had.
    emit pointRemoved(int(points_.size()));
    emit pointsChanged();
}

std::optional<RecordedPoint> MeasurementSession::undoLastPoint() {
    if (!recordingSetUp() || points_.empty())
        return std::nullopt;
    const RecordedPoint point = points_.back();
    // Works as a stack: undoing C and then B leaves C, B, so redo brings back B first.
    redoPoints_.push_back(point);
    // Set before removeLastPoint sends its signals, so listeners already see it.
    undoneSinceExport_ = true;
    removeLastPoint();
    return point;
}

std::optional<RecordedPoint> MeasurementSession::redoPoint() {
    if (!recordingSetUp() || redoPoints_.empty())
        return std::nullopt;
    const RecordedPoint point = redoPoints_.back();
    redoPoints_.pop_back();
    pushPoint(point);
    return point;
}

void MeasurementSession::selectBody(int body) {
    if (body < 0 || size_t(body) >= bodies_.size() || body == selectedBody_)
        return;
    selectedBody_ = body;
    emit selectedBodyChanged();
}

int MeasurementSession::addBody() {
    bodies_.push_back(bodyNumbered(int(bodies_.size())));
    // The new body becomes the selected one; bodiesChanged alone announces this, without
    // selectedBodyChanged.
    selectedBody_ = int(bodies_.size()) - 1;
    emit bodiesChanged();
    return selectedBody_;
}

void MeasurementSession::removeBody(int body) {
    // The last body cannot be removed, because selectedBody_ must always name an existing one.
    if (body < 0 || size_t(body) >= bodies_.size() || bodies_.size() == 1)
        return;
    bodies_.erase(bodies_.begin() + body);
    // Points follow the shifted indices: when body 1 of 0, 1 and 2 goes, its points go too and
    // those of body 2 become points of body 1.
    const auto renumbered = [body](std::vector<RecordedPoint>& points) {
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [body](const RecordedPoint& p) { return p.body == body; }),
                     points.end());
        for (RecordedPoint& p : points)
            if (p.body > body)
                --p.body;
    };
    renumbered(points_);
    // Undone points carry the old numbers, which could now name a different body or none.
    redoPoints_.clear();
    exportedCount_ = 0; // what an export wrote no longer matches
    // A selection behind the removed body moves down with it. If the selected body itself goes,
    // its predecessor is selected, or the new body 0 when there is none.
    if (selectedBody_ >= body && selectedBody_ > 0)
        --selectedBody_;
    emit bodiesChanged();
    emit pointsChanged();
}

void MeasurementSession::renameBody(int body, const QString& name) {
    if (body < 0 || size_t(body) >= bodies_.size() || bodies_[size_t(body)].name == name)
        return;
    bodies_[size_t(body)].name = name;
    emit bodiesChanged();
}

void MeasurementSession::setBodyMass(int body, std::optional<double> grams) {
    // No value clears the mass, whereas one that isValidMass refuses is ignored and leaves the
    // earlier mass.
    if (body < 0 || size_t(body) >= bodies_.size() || (grams && !isValidMass(*grams)))
        return;
    bodies_[size_t(body)].massGrams = grams;
    emit bodiesChanged();
}

// Empties the points together with the undo and export bookkeeping that refers to them; bodies,
// calibration and timing stay for the next recording.
void MeasurementSession::ResetMeasurementTable() {
    points_.clear();
    redoPoints_.clear();
    exportedCount_ = 0;
    undoneSinceExport_ = false;
    emit pointsReset();
    emit pointsChanged();
}

} // namespace tavo
