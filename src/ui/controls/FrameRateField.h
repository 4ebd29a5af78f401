#pragma once

#include <QString>

class QLineEdit;

namespace tavo {

// The frame rate the program offers for a film in `field`: with as many of up to three
// decimals as the field shows whole in its font ("23,976", else "23,98", "24"), the user's
// decimal separator between.
QString offeredFrameRateText(double averageRate, const QLineEdit& field);

// Whether `field` shows `text` whole, without scrolling it.
bool fieldShowsWhole(const QLineEdit& field, const QString& text);

} // namespace tavo
