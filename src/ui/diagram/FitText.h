#pragma once

#include "core/fit/FitModel.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tavo {

// "T = 1,5712 s ± 0,0008 s": value and standard error to the place of the error's first digit,
// in the locale's decimal form as the diagram writes numbers.
QString parameterText(const QString& symbol, double value, double error, const QString& unit,
                      const QLocale& locale);

// The equation of a nonlinear model for the series `name`, in symbols:
// "x(t) = A · e^(−δ·t) · sin(2π·t/T + φ₀) + c".
QString modelEquation(const QString& name, FitModel model);

// The lines a converged nonlinear fit shows: its equation, then each parameter with its
// standard error; the series' values are in `unit` ("mm", "mm/s", "°").
QStringList curveTexts(const QString& name, const QString& unit, const FittedCurve& curve,
                       const QLocale& locale);

// The German line that stands instead of the curve when a fit found nothing, with its reason.
QString notConvergedText(const QString& name, FitOutcome outcome);

} // namespace tavo
