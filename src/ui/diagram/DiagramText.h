#pragma once

#include "core/PolynomialFit.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace tavo {

// A number with `decimals` places in the locale's decimal form, without grouping, with a real
// minus sign ("−9,81"); a value that rounds to zero carries no sign.
QString diagramNumber(double value, int decimals, const QLocale& locale);

// "x(t) = 812,34 mm/s · t + 15,20 mm" for a straight line in the coordinate `name`.
QString lineEquation(const QString& name, const PolynomialFit& fit, const QLocale& locale);
// "y(t) = −4905,12 mm/s² · t² + 3201,55 mm/s · t + 120,50 mm".
QString parabolaEquation(const QString& name, const PolynomialFit& fit, const QLocale& locale);

// The acceleration 2·c of a parabola in mm over s, in m/s², with its standard error:
// "a_y = −9,81 m/s² ± 0,02 m/s²".
QString accelerationText(const QString& name, const PolynomialFit& fit, const QLocale& locale);

// What stands where a fit cannot be made.
QString noFitText(const QString& name);

// A body's mass in g as the diagram shows it: at most three decimals in the locale's form;
// empty when it is unknown.
QString massText(const std::optional<double>& grams, const QLocale& locale);
// Reads a typed mass in g into `grams`: nothing typed gives none, a finite number above zero
// (with the locale's decimal sign or a point) gives that number; false for anything else.
bool readMassText(const QString& text, const QLocale& locale, std::optional<double>& grams);

} // namespace tavo
