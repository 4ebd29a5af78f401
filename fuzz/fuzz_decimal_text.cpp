// ParseDecimalText on arbitrary text with one of three separators: it must never crash, must
// accept exactly the decimal forms, must read the value the C library's strtold reads, never
// gives INF or NAN, and every value it gives must make a valid measurement text.

#include "FuzzSupport.h"
#include "MeasurementTextCheck.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

using namespace tavo;

namespace {

enum class Outcome { Refused, Zero, Value, ValueOrRefused, ZeroOrRefused };

struct Expected {
    Outcome outcome;
    long double value = 0;
};

// Exponent digits are read one at a time while the exponent so far is below 500; a digit that
// comes after that makes the text invalid. Gives -1 then.
long long readExponent(const QString& digits) {
    long long exponent = 0;
    for (const QChar d : digits) {
        if (exponent >= 500) {
            return -1;
        }
        exponent = exponent * 10 + (d.unicode() - '0');
    }
    return exponent;
}

const QChar separators[] = {QLatin1Char(','), QLatin1Char('.'), QChar(0x066B)};

// Leading blanks, sign, integer digits, separator and fraction digits, exponent, trailing blanks.
const QRegularExpression& decimalForm(int separatorIndex) {
    static const QRegularExpression forms[] = {
        QRegularExpression(QRegularExpression::anchoredPattern(
            QStringLiteral(" *([+-]?)([0-9]*)(,[0-9]*)?(?:[eE]([+-]?)([0-9]*))? *"))),
        QRegularExpression(QRegularExpression::anchoredPattern(
            QStringLiteral(" *([+-]?)([0-9]*)(\\.[0-9]*)?(?:[eE]([+-]?)([0-9]*))? *"))),
        QRegularExpression(QRegularExpression::anchoredPattern(
            QStringLiteral(" *([+-]?)([0-9]*)(\\x{066B}[0-9]*)?(?:[eE]([+-]?)([0-9]*))? *")))};
    return forms[separatorIndex];
}

Expected referenceValue(const QString& text, int separatorIndex) {
    const auto m = decimalForm(separatorIndex).match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        return {Outcome::Refused};
    }
    const long long exponentDigits = readExponent(m.captured(5));
    if (exponentDigits < 0) {
        return {Outcome::Refused};
    }
    const QString fraction = m.captured(3).mid(1);
    QString mantissa = m.captured(2) + fraction;
    while (!mantissa.isEmpty() && mantissa[0] == QLatin1Char('0')) {
        mantissa.remove(0, 1);
    }
    if (mantissa.isEmpty()) {
        return {Outcome::Zero};
    }
    const long long exponent =
        (m.captured(4) == QLatin1String("-") ? -exponentDigits : exponentDigits) - fraction.size();
    // The value lies in [10^(digits-1), 10^digits).
    const long long digitsBeforePoint = mantissa.size() + exponent;
    if (digitsBeforePoint > 4933) {
        return {Outcome::Refused}; // at least 10^4933, beyond the largest long double
    }
    if (digitsBeforePoint < -4950) {
        return {Outcome::ZeroOrRefused}; // below the smallest long double
    }
    const QByteArray plain =
        (m.captured(1) + mantissa + QLatin1Char('e') + QString::number(exponent)).toLatin1();
    const long double value = std::strtold(plain.constData(), nullptr);
    // Far from both ends the value is clear. Near them, and where the digits alone overflow
    // before the exponent scales them down, the order of the steps decides.
    const bool clear = digitsBeforePoint <= 4900 && digitsBeforePoint >= -4900 &&
                       mantissa.size() <= 4900 && exponent >= -4900;
    return {clear ? Outcome::Value : Outcome::ValueOrRefused, value};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::textFromBytes(data, size);
    const int separatorIndex = size > 0 ? (data[0] >> 1) % 3 : 0;
    const QChar separator = separators[separatorIndex];
    const Expected expected = referenceValue(text, separatorIndex);
    long double value = 0;
    try {
        value = ParseDecimalText(text, separator);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(expected.outcome == Outcome::Refused ||
                       expected.outcome == Outcome::ValueOrRefused ||
                       expected.outcome == Outcome::ZeroOrRefused,
                   "eine gültige Dezimalform wurde abgelehnt", text);
        FUZZ_CHECK(e.message() == QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text),
                   "falsche Fehlermeldung", text);
        return 0;
    }
    FUZZ_CHECK(expected.outcome != Outcome::Refused, "ein Text ohne Dezimalform wurde angenommen",
               text);
    FUZZ_CHECK(std::isfinite(value), "der gelesene Wert ist INF oder NAN", text);
    switch (expected.outcome) {
    case Outcome::Zero:
    case Outcome::ZeroOrRefused:
        FUZZ_CHECK(value == 0, "der gelesene Wert ist nicht 0", text);
        break;
    case Outcome::Value:
        FUZZ_CHECK(std::fabs(value - expected.value) <= std::fabs(expected.value) * 1e-12L,
                   "der gelesene Wert weicht vom Referenzwert ab", text);
        break;
    default:
        break;
    }
    fuzz::checkMeasurementText(value, separator, text);
    return 0;
}
