#pragma once

#include "core/Fraction.h"

#include <QChar>
#include <QString>

namespace tavo {

// What the frame-rate field shows for a film whose average rate is `averageRate` pictures per
// second: the rate rounded to `decimals` (at most three) decimals, trailing zeros dropped ("25",
// "29,97" for 30000/1001 with the separator ","), or the program's default "25" when the film
// names no usable rate (none, 0, below one picture per second after rounding, or above 1000).
QString frameRateFieldText(double averageRate, QChar separator, int decimals = 3);

// The rate a frame-rate text gives: what ParseIntegerText reads, as it reads it ("0" and
// negative numbers included); otherwise a decimal number greater than 0 with `separator` or a
// point between its digits ("29,97", "239.76"). Anything else raises ParseIntegerText's
// EConvertError.
Fraction ParseFrameRateText(const QString& text, QChar separator);

// A rate text kept under another decimal sign ("29,97" saved by a German desktop), written with
// `separator` when only that sign stops ParseFrameRateText from reading it; any other text as
// it is.
QString frameRateTextWith(const QString& text, QChar separator);

} // namespace tavo
