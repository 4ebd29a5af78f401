#include "core/MeasurementSession.h"

#include "core/Calibration.h"
#include "core/NumberText.h"

#include <algorithm>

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
    CalibrationStep step;
    switch (state_.ClickMode) {
    case cmXAxis:
        step = CalibrationStep::XAxis;
        state_.XAxisY = pixel.y();
        break;
    case cmYAxis:
        step = CalibrationStep::YAxis;
        state_.YAxisX = pixel.x();
        break;
    case cmMin:
        step = CalibrationStep::ScaleMin;
        minEnd_ = pixel;
        break;
    case cmMax:
        step = CalibrationStep::ScaleMax;
        maxEnd_ = pixel;
        break;
    default:
        return false;
    }
    setClickMode(cmNone);
    emit calibrationPointPlaced(step, pixel);
    setDone(step);
    return true;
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
    state_.Fps = ParseIntegerText(fpsText_);
    const long double distance = ParseDecimalText(distanceText_);
    state_.MmPerPixel = mmPerPixelFor(distance, minEnd_, maxEnd_);
}

void MeasurementSession::startRecording() {
    ResetMeasurementTable();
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
    point.t = recordingTime(frame, state_.T0Frame, state_.Fps);
    point.x = scaledDifference(pixel.x(), state_.YAxisX, state_.MmPerPixel);
    point.y = scaledDifference(state_.XAxisY, pixel.y(), state_.MmPerPixel);
    point.decimalSeparator = LocaleDecimalSeparator();
    point.preciseX = point.x;
    point.preciseY = point.y;
    return point;
}

void MeasurementSession::setTrackedPlace(int index, QPointF place) {
    if (index < 0 || size_t(index) >= points_.size())
        return;
    RecordedPoint& point = points_[size_t(index)];
    point.trackedPlace = place;
    point.preciseX = (place.x() - state_.YAxisX) * static_cast<long double>(state_.MmPerPixel);
    point.preciseY = (state_.XAxisY - place.y()) * static_cast<long double>(state_.MmPerPixel);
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

void MeasurementSession::ResetMeasurementTable() {
    points_.clear();
    redoPoints_.clear();
    exportedCount_ = 0;
    undoneSinceExport_ = false;
    emit pointsReset();
    emit pointsChanged();
}

} // namespace tavo
