#include "core/MeasurementSession.h"

#include "core/Calibration.h"
#include "core/Errors.h"
#include "core/ExtendedMath.h"
#include "core/FilmTime.h"
#include "core/FrameRateText.h"
#include "core/MeasurementSnapshot.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace tavo {

MeasurementSession::MeasurementSession(QObject* parent) : QObject(parent) {}

void MeasurementSession::resetForFilm() {
    done_.fill(false);
    setClickMode(cmNone);
    state_.T0Frame = -1;
    setRecordingActive(false);
    // What undo kept belongs to the film that was shown.
    redoPoints_.clear();
    emit calibrationChanged();
}

void MeasurementSession::setFilmExt(const QString& filmExt) {
    state_.FilmExt = filmExt;
}

void MeasurementSession::setFilmClock(std::shared_ptr<const FilmClock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<FilmClock>();
}

QPointF MeasurementSession::filmPlaceOf(QPoint pixel) const {
    return {(pixel.x() + 0.5) * filmScale_.x(), (pixel.y() + 0.5) * filmScale_.y()};
}

void MeasurementSession::offerFpsText(const QString& text) {
    try {
        offeredRate_ = ParseFrameRateText(text, LocaleDecimalSeparator());
    } catch (const EConvertError&) {
        offeredRate_ = {25, 1}; // the program only ever offers rates it reads
    }
    offeredText_ = text;
    setFpsText(text);
}

void MeasurementSession::fillSnapshot(MeasurementSnapshot& snapshot) const {
    snapshot.filmScale = filmScale_;
    snapshot.clickMode = state_.ClickMode;
    const auto mark = [this](CalibrationStep step, QPoint pixel, QPointF place) {
        return CalibrationMark{isDone(step), pixel, place};
    };
    snapshot.xAxis = mark(CalibrationStep::XAxis, QPoint(0, state_.XAxisY), xAxisPlace_);
    snapshot.yAxis = mark(CalibrationStep::YAxis, QPoint(state_.YAxisX, 0), yAxisPlace_);
    snapshot.scaleMin = mark(CalibrationStep::ScaleMin, minEnd_, minPlace_);
    snapshot.scaleMax = mark(CalibrationStep::ScaleMax, maxEnd_, maxPlace_);
    snapshot.t0Done = isDone(CalibrationStep::T0);
    snapshot.t0Frame = state_.T0Frame;
    snapshot.axisAngleDegrees = axisAngle_;
    snapshot.fpsText = fpsText_;
    snapshot.offeredFpsText = offeredText_;
    snapshot.distanceText = distanceText_;
    snapshot.fps = state_.Fps;
    snapshot.rate = rate_;
    snapshot.mmPerPixel = state_.MmPerPixel;
    snapshot.mmPerFilmPixel = mmPerFilmPixel_;
    snapshot.timeDecimals = recordingDecimals_;
    snapshot.recordingActive = state_.RecordingActive;
    snapshot.points = points_;
    snapshot.bodies = bodies_;
    snapshot.selectedBody = selectedBody_;
}

void MeasurementSession::restore(const MeasurementSnapshot& snapshot) {
    ResetMeasurementTable();
    filmScale_ = snapshot.filmScale;
    done_ = {snapshot.xAxis.done, snapshot.yAxis.done, snapshot.scaleMin.done,
             snapshot.scaleMax.done, snapshot.t0Done};
    state_.XAxisY = snapshot.xAxis.pixel.y();
    state_.YAxisX = snapshot.yAxis.pixel.x();
    minEnd_ = snapshot.scaleMin.pixel;
    maxEnd_ = snapshot.scaleMax.pixel;
    xAxisPlace_ = snapshot.xAxis.place;
    yAxisPlace_ = snapshot.yAxis.place;
    minPlace_ = snapshot.scaleMin.place;
    maxPlace_ = snapshot.scaleMax.place;
    state_.T0Frame = snapshot.t0Frame;
    state_.Fps = snapshot.fps;
    state_.MmPerPixel = snapshot.mmPerPixel;
    rate_ = snapshot.rate;
    mmPerFilmPixel_ = snapshot.mmPerFilmPixel;
    recordingDecimals_ = snapshot.timeDecimals;
    offerFpsText(snapshot.offeredFpsText);
    setFpsText(snapshot.fpsText);
    setDistanceText(snapshot.distanceText);
    setAxisAngleDegrees(snapshot.axisAngleDegrees);
    setRecordingActive(snapshot.recordingActive);
    setClickMode(snapshot.clickMode);
    const std::pair<CalibrationStep, const CalibrationMark*> marks[] = {
        {CalibrationStep::XAxis, &snapshot.xAxis},
        {CalibrationStep::YAxis, &snapshot.yAxis},
        {CalibrationStep::ScaleMin, &snapshot.scaleMin},
        {CalibrationStep::ScaleMax, &snapshot.scaleMax}};
    for (const auto& [step, mark] : marks)
        if (mark->done)
            emit calibrationPointPlaced(step, mark->pixel);
    emit calibrationChanged();
    bodies_ = snapshot.bodies.empty() ? std::vector<Body>{bodyNumbered(0)} : snapshot.bodies;
    selectedBody_ = std::clamp(snapshot.selectedBody, 0, int(bodies_.size()) - 1);
    emit bodiesChanged();
    for (const RecordedPoint& point : snapshot.points)
        pushPoint(point);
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
    done_[size_t(step)] = true;
    emit calibrationChanged();
}

void MeasurementSession::setT0Frame(int32_t frame) {
    state_.T0Frame = frame;
    setDone(CalibrationStep::T0);
}

bool MeasurementSession::placeCalibrationPoint(QPoint pixel) {
    return placeCalibrationPoint(pixel, filmPlaceOf(pixel));
}

bool MeasurementSession::placeCalibrationPoint(QPoint pixel, QPointF place) {
    if (state_.ClickMode == cmTurnXAxis) {
        setClickMode(cmNone);
        turnXAxisThrough(place);
        return true;
    }
    CalibrationStep step;
    switch (state_.ClickMode) {
    case cmXAxis:
        step = CalibrationStep::XAxis;
        state_.XAxisY = pixel.y();
        xAxisPlace_ = place;
        break;
    case cmYAxis:
        step = CalibrationStep::YAxis;
        state_.YAxisX = pixel.x();
        yAxisPlace_ = place;
        break;
    case cmMin:
        step = CalibrationStep::ScaleMin;
        minEnd_ = pixel;
        minPlace_ = place;
        break;
    case cmMax:
        step = CalibrationStep::ScaleMax;
        maxEnd_ = pixel;
        maxPlace_ = place;
        break;
    default:
        return false;
    }
    setClickMode(cmNone);
    emit calibrationPointPlaced(step, pixel);
    setDone(step);
    return true;
}

void MeasurementSession::setAxisAngleDegrees(long double degrees) {
    if (!std::isfinite(degrees))
        throw EMeasureError(QCoreApplication::translate("tavo::Measurement",
                                                        "Der Winkel der Achsen ist keine Zahl"));
    // One turn and its multiples name the same axes: keep the angle within (-180°, 180°].
    degrees = std::fmod(degrees, 360.0L);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    if (degrees == 0)
        degrees = 0; // no negative zero
    if (axisAngle_ == degrees)
        return;
    axisAngle_ = degrees;
    emit axisAngleChanged();
}

void MeasurementSession::turnXAxisThrough(QPointF place) {
    if (!isDone(CalibrationStep::XAxis))
        throw EMeasureError(QCoreApplication::translate(
            "tavo::Measurement", "Erst die X-Achse setzen, dann die Achsen drehen"));
    const long double dx = place.x() - xAxisPlace_.x();
    const long double up = xAxisPlace_.y() - place.y();
    if (dx == 0 && up == 0)
        throw EMeasureError(QCoreApplication::translate(
            "tavo::Measurement", "Der zweite Punkt der X-Achse liegt auf dem ersten: "
                                 "Die Achsen bleiben, wie sie sind"));
    // +x points to the right on the screen, whichever side of the mark the point lies; a
    // vertical line gets +x upwards.
    long double degrees = std::atan2(up, dx) * 180.0L / M_PIl;
    if (dx < 0)
        degrees += 180;
    else if (dx == 0)
        degrees = 90;
    setAxisAngleDegrees(degrees);
}

void MeasurementSession::setFpsText(const QString& text) {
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

void MeasurementSession::ComputeScale() {
    rate_ = ParseFrameRateText(fpsText_, LocaleDecimalSeparator());
    // A decimal rate keeps its nearest whole number here; times use the exact rate.
    state_.Fps =
        rate_.den == 1 ? int32_t(rate_.num) : int32_t((rate_.num + rate_.den / 2) / rate_.den);
    if (state_.RecordingActive && recordingDecimals_ == 0)
        recordingDecimals_ = timeDecimalsFor(timing());
    const long double distance = ParseDecimalText(distanceText_);
    state_.MmPerPixel = mmPerPixelFor(distance, minEnd_, maxEnd_);
    const long double filmLength =
        std::hypot(static_cast<long double>(maxPlace_.x() - minPlace_.x()),
                   static_cast<long double>(maxPlace_.y() - minPlace_.y()));
    mmPerFilmPixel_ = static_cast<long double>(storeAsFloat(distance)) / filmLength;
}

RecordingTiming MeasurementSession::timing() const {
    RecordingTiming timing;
    timing.clock = clock_.get();
    timing.t0Picture = state_.T0Frame;
    timing.rate = rate_;
    timing.rateAsOffered = rate_.den != 0 && sameValue(rate_, offeredRate_);
    return timing;
}

int MeasurementSession::timeDecimals() const {
    return recordingDecimals_ != 0 ? recordingDecimals_ : timeDecimalsFor(timing());
}

void MeasurementSession::startRecording() {
    ResetMeasurementTable();
    recordingDecimals_ = 0;
    setClickMode(cmRecord);
    setRecordingActive(true);
}

void MeasurementSession::releaseRecording() {
    setRecordingActive(false);
}

void MeasurementSession::setRecordingActive(bool active) {
    if (state_.RecordingActive == active)
        return;
    state_.RecordingActive = active;
    emit recordingChanged();
}

RecordedPoint MeasurementSession::measurePress(int32_t frame, QPoint pixel) const {
    RecordedPoint point;
    point.frame = frame;
    point.pixel = pixel;
    point.place = filmPlaceOf(pixel);
    point.t = recordingTime(timing(), frame);
    if (axisAngle_ == 0) {
        point.x = scaledDifference(pixel.x(), state_.YAxisX, state_.MmPerPixel);
        point.y = scaledDifference(state_.XAxisY, pixel.y(), state_.MmPerPixel);
    } else {
        measureTurned(point.place, point);
    }
    point.decimalSeparator = LocaleDecimalSeparator();
    point.timeDecimals = timeDecimals();
    point.body = selectedBody_;
    return point;
}

RecordedPoint MeasurementSession::measurePlace(int32_t frame, QPointF place) const {
    RecordedPoint point;
    point.frame = frame;
    point.pixel = QPoint(int(std::floor(place.x() / filmScale_.x())),
                         int(std::floor(place.y() / filmScale_.y())));
    point.place = place;
    point.t = recordingTime(timing(), frame);
    measureTurned(place, point);
    point.decimalSeparator = LocaleDecimalSeparator();
    point.timeDecimals = timeDecimals();
    point.body = selectedBody_;
    return point;
}

QPointF MeasurementSession::lengthsAt(QPointF place) const {
    RecordedPoint point;
    measureTurned(place, point);
    return {double(point.x), double(point.y)};
}

void MeasurementSession::measureTurned(QPointF place, RecordedPoint& point) const {
    // In the picture y grows downwards; along the axes y grows upwards.
    const long double radians = axisAngle_ * M_PIl / 180.0L;
    const long double c = std::cos(radians);
    const long double s = std::sin(radians);
    const long double fromYAxisX = place.x() - yAxisPlace_.x();
    const long double fromYAxisUp = yAxisPlace_.y() - place.y();
    const long double fromXAxisX = place.x() - xAxisPlace_.x();
    const long double fromXAxisUp = xAxisPlace_.y() - place.y();
    // x runs along the X axis from the Y axis, y across it from the X axis.
    point.x = (fromYAxisX * c + fromYAxisUp * s) * mmPerFilmPixel_;
    point.y = (-fromXAxisX * s + fromXAxisUp * c) * mmPerFilmPixel_;
}

void MeasurementSession::setTrackedPlace(int index, QPointF place) {
    if (index < 0 || size_t(index) >= points_.size())
        return;
    RecordedPoint& point = points_[size_t(index)];
    point.place = place;
    point.tracked = true;
    measureTurned(place, point);
    emit pointsChanged();
}

int MeasurementSession::appendPoint(const RecordedPoint& point) {
    redoPoints_.clear();
    return pushPoint(point);
}

int MeasurementSession::pushPoint(const RecordedPoint& point) {
    points_.push_back(point);
    const int index = int(points_.size()) - 1;
    emit pointAppended(index);
    emit pointsChanged();
    return index;
}

void MeasurementSession::removeLastPoint() {
    if (points_.empty())
        return;
    points_.pop_back();
    exportedCount_ = std::min(exportedCount_, points_.size());
    emit pointRemoved(int(points_.size()));
    emit pointsChanged();
}

std::optional<RecordedPoint> MeasurementSession::undoLastPoint() {
    if (!recordingSetUp() || points_.empty())
        return std::nullopt;
    const RecordedPoint point = points_.back();
    redoPoints_.push_back(point);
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
    selectedBody_ = int(bodies_.size()) - 1;
    emit bodiesChanged();
    return selectedBody_;
}

void MeasurementSession::removeBody(int body) {
    if (body < 0 || size_t(body) >= bodies_.size() || bodies_.size() == 1)
        return;
    bodies_.erase(bodies_.begin() + body);
    const auto renumbered = [body](std::vector<RecordedPoint>& points) {
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [body](const RecordedPoint& p) { return p.body == body; }),
                     points.end());
        for (RecordedPoint& p : points)
            if (p.body > body)
                --p.body;
    };
    renumbered(points_);
    redoPoints_.clear();
    exportedCount_ = 0; // what an export wrote no longer matches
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
    if (body < 0 || size_t(body) >= bodies_.size())
        return;
    bodies_[size_t(body)].massGrams = grams;
    emit bodiesChanged();
}

void MeasurementSession::ResetMeasurementTable() {
    points_.clear();
    redoPoints_.clear();
    exportedCount_ = 0;
    undoneSinceExport_ = false;
    emit pointsReset();
    emit pointsChanged();
}

} // namespace tavo
