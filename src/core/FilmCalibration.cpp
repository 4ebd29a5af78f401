/*
 * Converts between panel pixels, film places and millimetres. A press becomes a film place first,
 * and millimetresOf then applies the axes, the angle from axisAngleThrough and the scale from
 * mmPerUnitFor. No function here keeps state, so results hold only for the calibration passed in.
 */
#include "core/FilmCalibration.h"

#include "core/ExtendedMath.h"

#include <cmath>

namespace tavo {

MeasuredPlace millimetresOf(const FilmCalibration& calibration, QPointF place) {
    const long double aspect = calibration.pixelAspect;
    const long double radians = calibration.angleDegrees * M_PIl / 180.0L;
    // Exactly 1 and 0 for upright axes, so that the turn changes nothing there.
    const long double c = calibration.angleDegrees == 0 ? 1.0L : std::cos(radians);
    const long double s = calibration.angleDegrees == 0 ? 0.0L : std::sin(radians);
    const long double m = calibration.mmPerUnit;
    // In the picture v grows downwards; along the axes y grows upwards.
    const long double fromYAxis =
        (static_cast<long double>(place.x()) - static_cast<long double>(calibration.yAxis.x())) *
        aspect;
    const long double aboveYAxisMark =
        static_cast<long double>(calibration.yAxis.y()) - static_cast<long double>(place.y());
    const long double fromXAxisMark =
        (static_cast<long double>(place.x()) - static_cast<long double>(calibration.xAxis.x())) *
        aspect;
    const long double aboveXAxis =
        static_cast<long double>(calibration.xAxis.y()) - static_cast<long double>(place.y());
    MeasuredPlace measured;
    // Each length is taken from its own axis mark: at 90° a place 10 units above the Y axis mark
    // gets x = 10 · m, and one 10 units left of the X axis mark gets y = 10 · m.
    measured.x = (fromYAxis * c + aboveYAxisMark * s) * m;
    measured.y = (-fromXAxisMark * s + aboveXAxis * c) * m;
    return measured;
}

float mmPerUnitFor(long double distance, QPointF minEnd, QPointF maxEnd, double pixelAspect) {
    // Rounded first, so a distance beyond the float range fails before the ends are looked at.
    // With 100 mm over 3 units across and 4 down, the root is 5 and the result 20.
    const float storedDistance = storeAsFloat(distance);
    const long double du =
        (static_cast<long double>(maxEnd.x()) - static_cast<long double>(minEnd.x())) *
        static_cast<long double>(pixelAspect);
    const long double dv =
        static_cast<long double>(maxEnd.y()) - static_cast<long double>(minEnd.y());
    const long double root = std::sqrt(du * du + dv * dv);
    return storeAsFloat(checkedDivide(static_cast<long double>(storedDistance), root));
}

std::optional<long double> axisAngleThrough(QPointF mark, QPointF place, double pixelAspect) {
    const long double dx =
        (static_cast<long double>(place.x()) - static_cast<long double>(mark.x())) *
        static_cast<long double>(pixelAspect);
    const long double up = static_cast<long double>(mark.y()) - static_cast<long double>(place.y());
    if (dx == 0 && up == 0)
        return std::nullopt;
    // +x points to the right on the screen, whichever side of the mark the point lies; a
    // vertical line gets +x upwards.
    if (dx == 0)
        return 90.0L;
    long double degrees = std::atan2(up, dx) * 180.0L / M_PIl;
    // Half a turn keeps +x to the right: a point 1 left and 1 up gives 135° + 180° = 315°, the
    // same axis as −45°. The session's setAxisAngleDegrees folds it into range.
    if (dx < 0)
        degrees += 180;
    return degrees;
}

QPointF filmPlaceOfPanelPixel(QPoint pixel, QPointF filmPixelsPerPanelPixel) {
    return {(pixel.x() + 0.5) * filmPixelsPerPanelPixel.x(),
            (pixel.y() + 0.5) * filmPixelsPerPanelPixel.y()};
}

QPointF panelPointOfPlace(QPointF place, QPointF filmPixelsPerPanelPixel) {
    return {place.x() / filmPixelsPerPanelPixel.x(), place.y() / filmPixelsPerPanelPixel.y()};
}

QPoint panelPixelOfPlace(QPointF place, QPointF filmPixelsPerPanelPixel) {
    const QPointF point = panelPointOfPlace(place, filmPixelsPerPanelPixel);
    // Rounding down rather than towards 0 keeps a place at −0.2 on pixel −1, outside the picture.
    return {int(std::floor(point.x())), int(std::floor(point.y()))};
}

} // namespace tavo
