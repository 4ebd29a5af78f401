#include "data/MeasurementTexts.h"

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
    default:
        return point.y;
    }
}

} // namespace tavo
