/*
 * Turns fit results and masses into the diagram's text and reads typed masses back. The equations
 * and single numbers go through digitsOf(), which gives the digits without a sign; its callers
 * then add a real minus sign where the rounded number still shows a nonzero digit.
 */
#include "ui/diagram/DiagramText.h"

#include "core/MeasurementLimits.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo {

namespace {

const QChar kMinus(0x2212);

// The digits of |value|, and whether a nonzero digit shows, so that "−0,00" never appears.
QString digitsOf(double value, int decimals, const QLocale& locale, bool& showsDigit) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = plain.toString(std::fabs(value), 'f', decimals);
    showsDigit = std::any_of(text.begin(), text.end(),
                             [](QChar c) { return c.isDigit() && c.digitValue() > 0; });
    return text;
}

struct Term {
    double coefficient;
    QString unitAndPower; // " mm/s · t"
};

// The first term carries its sign directly, the later ones as an operator between spaces. The sign
// is decided after rounding: a coefficient of −0.001 shows as "+ 0,00", not as "− 0,00".
QString polynomial(const QString& name, const std::vector<Term>& terms, const QLocale& locale) {
    QString text = name + QStringLiteral("(t) = ");
    for (size_t i = 0; i < terms.size(); ++i) {
        bool showsDigit = false;
        const QString digits = digitsOf(terms[i].coefficient, 2, locale, showsDigit);
        const bool negative = terms[i].coefficient < 0 && showsDigit;
        if (i == 0)
            text += negative ? QString(kMinus) : QString();
        else
            text += negative ? QStringLiteral(" − ") : QStringLiteral(" + ");
        text += digits + terms[i].unitAndPower;
    }
    return text;
}

} // namespace

QString diagramNumber(double value, int decimals, const QLocale& locale) {
    bool showsDigit = false;
    const QString digits = digitsOf(value, decimals, locale, showsDigit);
    return value < 0 && showsDigit ? kMinus + digits : digits;
}

QString lineEquation(const QString& name, const PolynomialFit& fit, const QLocale& locale) {
    return polynomial(name,
                      {{fit.coefficients[1], QStringLiteral(" mm/s · t")},
                       {fit.coefficients[0], QStringLiteral(" mm")}},
                      locale);
}

QString parabolaEquation(const QString& name, const PolynomialFit& fit, const QLocale& locale) {
    return polynomial(name,
                      {{fit.coefficients[2], QStringLiteral(" mm/s² · t²")},
                       {fit.coefficients[1], QStringLiteral(" mm/s · t")},
                       {fit.coefficients[0], QStringLiteral(" mm")}},
                      locale);
}

QString accelerationText(const QString& name, const PolynomialFit& fit, const QLocale& locale) {
    // c is in mm/s²; the acceleration 2c in m/s².
    const double acceleration = 2.0 * fit.coefficients[2] / 1000.0;
    // Without standard errors there is nothing to set the number of places by, so the value gets
    // two.
    if (!fit.hasStandardErrors) {
        return QCoreApplication::translate("tavo::DiagramText",
                                           "a_%1 = %2 m/s² (Standardfehler erst ab vier Punkten)")
            .arg(name, diagramNumber(acceleration, 2, locale));
    }
    // Value and error to the place of the error's first digit: two places at least, four at most.
    const double error = 2.0 * fit.standardErrors[2] / 1000.0;
    // An error of 0.004 has the logarithm −2.4, floored to −3, so 3 decimals; 0.5 would give 1 and
    // is raised to 2, 0.00003 would give 5 and is cut to 4. An error of zero has no logarithm and
    // takes 2.
    const int decimals = error > 0 ? std::clamp(int(-std::floor(std::log10(error))), 2, 4) : 2;
    return QCoreApplication::translate("tavo::DiagramText", "a_%1 = %2 m/s² ± %3 m/s²")
        .arg(name, diagramNumber(acceleration, decimals, locale),
             diagramNumber(error, decimals, locale));
}

QString noFitText(const QString& name) {
    return QCoreApplication::translate(
               "tavo::DiagramText",
               "%1(t): kein Fit, es braucht mindestens drei Punkte zu verschiedenen "
               "Zeiten")
        .arg(name);
}

QString massText(const std::optional<double>& grams, const QLocale& locale) {
    if (!grams)
        return QString();
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Three decimals are written first, then trailing zeros go, together with the decimal sign if
    // nothing is left behind it: 12,500 becomes 12,5 and 10,000 becomes 10. The zero of the 10
    // stays because the match must reach the end of the text.
    return plain.toString(*grams, 'f', 3).remove(QRegularExpression(QStringLiteral("[.,]?0+$")));
}

bool readMassText(const QString& text, const QLocale& locale, std::optional<double>& grams) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        grams.reset();
        return true;
    }
    bool ok = false;
    // The locale's reading comes first and wins where both would accept the text; only what it
    // rejects is tried with a decimal point.
    double value = locale.toDouble(typed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(typed, &ok);
    // On failure grams is left as the caller had it.
    if (!ok || !isValidMass(value))
        return false;
    grams = value;
    return true;
}

} // namespace tavo
