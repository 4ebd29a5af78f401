#pragma once

#include <QPoint>
#include <QPointF>
#include <optional>

namespace tavo {

// The calibration of one film as places in the film's own pixels: a place (u, v) is measured
// from the top-left corner of the film's picture, u to the right and v downwards, and the
// centre of the film pixel (i, j) is (i + 0.5, j + 0.5). Lengths and angles are taken in square
// units: a film pixel is `pixelAspect` square units wide and one high.
struct FilmCalibration {
    QPointF xAxis;    // a point of the X axis; its v is the origin of y values
    QPointF yAxis;    // a point of the Y axis; its u is the origin of x values
    QPointF scaleMin; // the two ends of the scale bar
    QPointF scaleMax;
    // The second point of the X axis that turned the axes; none while the angle was typed or
    // the axes are upright.
    std::optional<QPointF> turnPoint;
    // The X axis's angle counter-clockwise from the picture's horizontal, in (-180°, 180°].
    long double angleDegrees = 0;
    // Width over height of one film pixel (the film's sample aspect ratio, upright).
    double pixelAspect = 1;
    // Millimetres per square unit, as the recording page's entry fixed it.
    float mmPerUnit = 0;
    // The pivot of a pendulum, the centre the angles of the points are taken about; none until
    // the pupil placed it.
    std::optional<QPointF> pivot;
};

struct MeasuredPlace {
    long double x = 0; // millimetres along the X axis from the Y axis
    long double y = 0; // millimetres across it from the X axis, upwards
};

// x and y of a film place. The differences to the axes come first, in square units, then the
// turn, then the scale: at angle 0 with square pixels x = (u - u_Y) * m and y = (v_X - v) * m.
MeasuredPlace millimetresOf(const FilmCalibration& calibration, QPointF place);

// Millimetres per square unit for a scale bar of `distance` millimetres between two places:
// float(float(distance) / sqrt(du² + dv²)) in extended precision. EOverflow when the distance
// or the result leaves the float range; both ends on one place: EZeroDivide, or EInvalidOp when
// the distance is 0 too.
float mmPerUnitFor(long double distance, QPointF minEnd, QPointF maxEnd, double pixelAspect);

// The angle (degrees, counter-clockwise) of the X axis that runs through `mark` and `place`,
// +x pointing to the right on the screen (upwards for a vertical line). Nothing when both are
// one place.
std::optional<long double> axisAngleThrough(QPointF mark, QPointF place, double pixelAspect);

// How the film is shown: `filmPixelsPerPanelPixel` film pixels across and down per panel pixel.
// A panel pixel's centre is the film place a press on it measures; a place is drawn on the
// panel pixel that holds it.
QPointF filmPlaceOfPanelPixel(QPoint pixel, QPointF filmPixelsPerPanelPixel);
QPoint panelPixelOfPlace(QPointF place, QPointF filmPixelsPerPanelPixel);
QPointF panelPointOfPlace(QPointF place, QPointF filmPixelsPerPanelPixel);

} // namespace tavo
