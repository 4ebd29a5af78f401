#pragma once

#include "core/Fraction.h"
#include "core/MeasurementSession.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavo {

// Which film a measurement was made on: where it lay, how large it is and a hash of its first
// megabyte, so that a moved film is found again and a wrong one refused.
struct FilmReference {
    QString path;    // absolute while in memory; a file stores it relative to itself
    qint64 size = 0; // bytes
    QString hash;    // SHA-256 of the first MiB (or less), lower-case hex
};

// One calibration mark: placed (its step done) and its place in film pixels.
struct CalibrationMark {
    bool done = false;
    QPointF place;
};

// Everything a measurement is, as one value that a file can hold and the window can be drawn
// from: the film, the calibration as it stands, what the next press does, which page is shown,
// where the film stands, and the recorded points exactly as they were recorded. Undo history is
// not part of it.
struct MeasurementSnapshot {
    static constexpr int kSchemaVersion = 3;

    FilmReference film;

    uint8_t clickMode = cmNone;
    CalibrationMark xAxis, yAxis, scaleMin, scaleMax;
    bool t0Done = false;
    int32_t t0Frame = -1;
    long double axisAngleDegrees = 0;
    std::optional<QPointF> turnPoint; // the second point of the X axis that turned it
    double pixelAspect = 1;           // of the film's pixels, width over height
    std::optional<QPointF> pivot;     // of a pendulum, the centre of the points' angles
    QString fpsText = QStringLiteral("25");
    QString offeredFpsText = QStringLiteral("25");
    QString distanceText;

    // What the last entry of the recording page fixed: the rate and scale the points were
    // measured with (later points of a kept recording may have been measured with others).
    int32_t fps = 0;
    Fraction rate{0, 1};
    float mmPerUnit = 0;  // millimetres per square unit of the film
    int timeDecimals = 0; // of the running recording; 0 until fixed
    bool recordingActive = false;

    int page = 0;         // 0, 1, 2: film, set-up, recording
    int32_t position = 0; // the picture shown

    // The points in the order they were recorded; each keeps its own picture, places, values,
    // separator and decimals, so its texts come back exactly.
    std::vector<RecordedPoint> points;
    // The bodies the points belong to (at least one), and the one the next press records.
    std::vector<Body> bodies{bodyNumbered(0)};
    int selectedBody = 0;
};

} // namespace tavo
