#pragma once

#include <QString>

namespace tavo {

// What the frame-rate field shows for a film whose average rate is `averageRate` pictures per
// second: the rate rounded to a whole number (29.97 gives "30"), or the program's default "25"
// when the film names no usable rate (none, 0, below one picture per second after rounding,
// or above 1000).
QString frameRateFieldText(double averageRate);

} // namespace tavo
