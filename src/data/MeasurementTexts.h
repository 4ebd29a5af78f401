#pragma once

#include "core/MeasurementSession.h"

#include <QString>

namespace tavo {

// The three columns of a recording, shared by the table and the exports: t in seconds, x and y
// in millimetres.
constexpr int MeasurementColumnCount = 3;

// The header text of a column: "t/s", "x/mm", "y/mm".
QString MeasurementHeader(int column);

// The value a point holds in a column.
long double MeasurementValue(const RecordedPoint& point, int column);

// The measurement text of a point's value in a column, with `separator` as decimal separator
// and t with the decimals of its recording.
QString MeasurementText(const RecordedPoint& point, int column, QChar separator);

} // namespace tavo
