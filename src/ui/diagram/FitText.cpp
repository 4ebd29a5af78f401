/*
 * Turns the outcome of a nonlinear fit into lines of text for display. For a fit that converged,
 * the equation comes first and one line per parameter follows, each value rounded to suit its
 * standard error and given the unit its kind calls for. A fit that found nothing gets a single
 * German sentence with the reason instead. The functions keep no state, so they can be called in
 * any order.
 */
#include "ui/diagram/FitText.h"

#include "ui/diagram/DiagramText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

QString unitOf(ParameterUnit unit, const QString& seriesUnit) {
    switch (unit) {
    case ParameterUnit::Series:
        return seriesUnit;
    case ParameterUnit::Seconds:
        return QStringLiteral("s");
    case ParameterUnit::PerSecond:
        return QStringLiteral("1/s");
    case ParameterUnit::Radians:
        return QStringLiteral("rad");
    }
    return QString();
}

} // namespace

// The error alone sets the decimals: 0.0008 has a log10 of about -3.1, floored to -4, so both
// numbers get four places. An error of 25 would give -1 and is clamped to 0. A zero, negative or
// non-finite error has no usable first digit, so two places are used.
QString parameterText(const QString& symbol, double value, double error, const QString& unit,
                      const QLocale& locale) {
    // Rounded to the error's first digit; no more than six places, none for an error of ten
    // and more.
    const int decimals = error > 0 && std::isfinite(error)
                             ? std::clamp(int(-std::floor(std::log10(error))), 0, 6)
                             : 2;
    // A parameter without a unit must not leave a blank before the "±" or at the end.
    const QString space = unit.isEmpty() ? QString() : QStringLiteral(" ");
    return QStringLiteral("%1 = %2%3%4 ± %5%3%4")
        .arg(symbol, diagramNumber(value, decimals, locale), space, unit,
             diagramNumber(error, decimals, locale));
}

QString modelEquation(const QString& name, FitModel model) {
    switch (model) {
    case FitModel::Harmonic:
        return QStringLiteral("%1(t) = A · sin(2π·t/T + φ₀) + c").arg(name);
    case FitModel::DampedOscillation:
        return QStringLiteral("%1(t) = A · e^(−δ·t) · sin(2π·t/T + φ₀) + c").arg(name);
    case FitModel::ExponentialApproach:
        // Put together, not by arg(): QString takes "%1₀" for a place holder of its own.
        return name + QStringLiteral("(t) = ") + name + QStringLiteral("∞ · (1 − e^(−t/τ)) + ") +
               name + QStringLiteral("₀ · e^(−t/τ)");
    // These two have no equation here and yield an empty string.
    case FitModel::Line:
    case FitModel::Parabola:
        break;
    }
    return QString();
}

// Values, errors and parameter infos are matched by index, so `errors` needs an entry for each
// value shown.
QStringList curveTexts(const QString& name, const QString& unit, const FittedCurve& curve,
                       const QLocale& locale) {
    QStringList lines{modelEquation(name, curve.model)};
    const std::vector<ParameterInfo>& infos = parametersOf(curve.model);
    for (size_t i = 0; i < infos.size() && i < curve.values.size(); ++i) {
        // q∞ and q₀ carry the series' name.
        const QString symbol =
            infos[i].symbol == QStringLiteral("∞") || infos[i].symbol == QStringLiteral("₀")
                ? name + infos[i].symbol
                : infos[i].symbol;
        lines << parameterText(symbol, curve.values[i], curve.errors[i],
                               unitOf(infos[i].unit, unit), locale);
    }
    return lines;
}

QString notConvergedText(const QString& name, FitOutcome outcome) {
    // Holds the untranslated source text; the macro only marks it for extraction, and its context
    // must match the one in the lookup below.
    const char* reason = nullptr;
    switch (outcome) {
    case FitOutcome::TooFewPoints:
        reason = QT_TRANSLATE_NOOP("tavo::FitText", "zu wenige Punkte für dieses Modell");
        break;
    case FitOutcome::NoBetterThanConstant:
        reason = QT_TRANSLATE_NOOP("tavo::FitText",
                                   "das Modell beschreibt die Punkte nicht besser als ihr "
                                   "Mittelwert");
        break;
    case FitOutcome::UncertainParameter:
        reason = QT_TRANSLATE_NOOP("tavo::FitText",
                                   "ein Parameter ist unsicherer als sein eigener Wert");
        break;
    case FitOutcome::NotConverged:
    case FitOutcome::Converged:
        reason = QT_TRANSLATE_NOOP("tavo::FitText", "die Rechnung fand keine Lösung");
        break;
    }
    return QCoreApplication::translate("tavo::FitText", "%1(t): Fit nicht konvergiert, %2")
        .arg(name, QCoreApplication::translate("tavo::FitText", reason));
}

} // namespace tavo
