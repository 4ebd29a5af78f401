#pragma once

#include <QString>
#include <cstdint>

namespace tavo {

// What the next press on the video does.
enum ClickModeValue : uint8_t {
    cmNone = 0,
    cmXAxis = 1,
    cmYAxis = 2,
    cmMin = 3,
    cmMax = 4,
    cmRecord = 5,
    cmTurnXAxis = 6, // takes a second point of the X axis, which turns the axes
    cmPivot = 7,     // takes the pivot of a pendulum
};

// The calibration and recording values of a measurement session. Every value is zero (0, 0.0,
// false, empty) when the program starts; the reset for a film then sets the ones it owns.
struct MeasurementState {
    uint8_t ClickMode = cmNone;
    QString FilmExt;         // extension of the open film's name, at most 5 characters
    int32_t T0Frame = 0;     // frame that counts as t = 0; -1 while unset
    int32_t Fps = 0;         // frames per second, fixed when the recording page is entered
    float MmPerPixel = 0.0f; // length scale
    int32_t XAxisY = 0;      // panel y of the X axis, the origin of y values
    int32_t YAxisX = 0;      // panel x of the Y axis, the origin of x values
    bool RecordingActive = false;
};

} // namespace tavo
