/*
 * Converts between a film's rate and the frame-rate field's text. ParseFrameRateText tries a whole
 * number first and then readDecimalRate, which gives an exact fraction. frameRateTextWith uses the
 * same reader to decide whether exchanging the decimal sign makes a text readable.
 */
#include "core/FrameRateText.h"

#include "core/Errors.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// More than nine decimals name no rate a camera films at; with at most 18 digits in all the
// value stays far inside 64 bits.
constexpr int64_t kMaxScale = 1000000000;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "29,97" or "239.76": digits, one separator, digits; false for any other form or for 0.
bool readDecimalRate(const QString& text, QChar separator, Fraction& rate) {
    // All digits feed one integer while scale counts the decimals: "29,97" ends as 2997/100, not
    // reduced.
    int64_t value = 0;
    int64_t scale = 1;
    int digits = 0;
    bool afterSeparator = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            if (++digits > 18 || (afterSeparator && scale >= kMaxScale))
                return false;
            value = value * 10 + (c.unicode() - u'0');
            if (afterSeparator)
                scale *= 10;
        } else if (!afterSeparator && (c == separator || c == QLatin1Char('.'))) {
            afterSeparator = true;
        } else {
            return false;
        }
    }
    if (!afterSeparator || value == 0)
        return false;
    rate = {value, scale};
    return true;
}

} // namespace

QString frameRateFieldText(double averageRate, QChar separator, int decimals) {
    // The finite test comes first because lround gives no defined result for NAN or infinity.
    if (!std::isfinite(averageRate) || averageRate > 1000 || std::lround(averageRate) < 1)
        return QStringLiteral("25");
    decimals = std::clamp(decimals, 0, 3);
    long long unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const long long parts = std::llround(averageRate * double(unit));
    QString text = QString::number(parts / unit);
    if (decimals == 0)
        return text;
    // The padding keeps leading zeros: 10.05 at three decimals is 10050 parts, so the fraction is
    // "050" and then "05".
    QString fraction = QStringLiteral("%1").arg(parts % unit, decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += separator + fraction;
    return text;
}

Fraction ParseFrameRateText(const QString& text, QChar separator) {
    try {
        return {ParseIntegerText(text), 1};
    } catch (const EConvertError&) {
        Fraction rate;
        if (readDecimalRate(text, separator, rate))
            return rate;
        // Rethrows the integer reader's error, so both forms fail with the same message.
        throw;
    }
}

QString frameRateTextWith(const QString& text, QChar separator) {
    Fraction rate;
    if (readDecimalRate(text, separator, rate))
        return text;
    // The sign must occur exactly once and the rewritten text must read as a rate; "1,234,5" stays
    // as it is.
    for (const QChar other : {QChar(u','), QChar(0x066b)}) {
        if (other == separator || text.count(other) != 1)
            continue;
        QString written = text;
        written.replace(other, separator);
        if (readDecimalRate(written, separator, rate))
            return written;
    }
    return text;
}

} // namespace tavo
