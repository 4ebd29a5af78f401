/*
 * Gives the header, value and text of each recording column, so that the table and the measurement
 * file write a point alike.
 */
#include "data/MeasurementTexts.h"

#include "core/NumberText.h"

namespace tavo {

QString MeasurementHeader(int column) {
    switch (column) {
    case 0:
        return QStringLiteral("t/s");
    case 1:
        return QStringLiteral("x/mm");
    case 2:
        return QStringLiteral("y/mm");
    default:
        return QString();
    }
}

long double MeasurementValue(const RecordedPoint& point, int column) {
    switch (column) {
    case 0:
        return point.t;
    case 1:
        return point.x;
    // Any column but 0 and 1 reads as y, whereas MeasurementHeader() gives an empty text from 3
    // on.
    default:
        return point.y;
    }
}

QString MeasurementText(const RecordedPoint& point, int column, QChar separator) {
    // x and y have two decimals.
    const int decimals = column == 0 ? point.timeDecimals : 2;
    return FormatMeasurement(MeasurementValue(point, column), separator, decimals);
}

} // namespace tavo
