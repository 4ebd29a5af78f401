#include "core/NumberText.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavo {

namespace {

bool separatorLoaded = false;
QChar separator = QLatin1Char('.');

// Qt's system locale on Unix takes its numbers from LC_ALL, else LC_NUMERIC, else LANG, but reads
// them only once per process. The same rule is applied here on every read so that a re-read sees
// a changed environment.
QChar readSeparator() {
    QString name;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    const QString point =
        name.isEmpty() ? QLocale::system().decimalPoint() : QLocale(name).decimalPoint();
    return point.size() == 1 ? point.front() : QLatin1Char('.');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

[[noreturn]] void failInteger(const QString& s) {
    throw EConvertError(
        QLatin1Char('\'') + s +
        QCoreApplication::translate("tavo::NumberText", "' ist kein gültiger Integerwert"));
}

[[noreturn]] void failDecimal(const QString& s) {
    throw EConvertError(
        QLatin1Char('\'') + s +
        QCoreApplication::translate("tavo::NumberText", "' ist kein gültiger Gleitkommawert"));
}

// Skips leading blanks (spaces only) and one optional sign from position i; true for "-".
bool skipBlanksAndSign(const QString& s, qsizetype& i) {
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        return s[i++] == QLatin1Char('-');
    return false;
}

QString zeroText(QChar sep, int decimals) {
    return QLatin1Char('0') + sep + QString(decimals, QLatin1Char('0'));
}

} // namespace

QChar LocaleDecimalSeparator() {
    if (!separatorLoaded)
        ReloadLocaleDecimalSeparator();
    return separator;
}

void ReloadLocaleDecimalSeparator() {
    separator = readSeparator();
    separatorLoaded = true;
}

QString FormatMeasurement(long double v) {
    return FormatMeasurement(v, LocaleDecimalSeparator());
}

namespace {

// The magnitude of v, correctly rounded to 18 significant digits d1..d18 (an exact tie going to
// the even digit), as 0.d1d2...d18 times 10 to the power `e`. The C library prints them; its
// radix character depends on the C locale, so only the digits and the exponent are taken.
std::string significantDigits(long double v, int& e) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.17Le", std::fabs(v));
    std::string digits;
    const char* p = printed;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    e = std::atoi(p + 1) + 1;
    return digits;
}

// The first k digits, rounded half away from zero on digit k + 1, trailing zeros dropped; a
// carry past the first digit raises `e`.
std::string roundedDigits(const std::string& digits, int k, int& e) {
    std::string kept = digits.substr(0, static_cast<size_t>(k));
    if (digits[static_cast<size_t>(k)] >= '5') {
        int i = k - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++e;
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    return kept;
}

// "1,2345679E08": the first digit, the others after the separator, the power of ten.
QString exponentForm(const std::string& kept, int e, QChar sep) {
    QString text{QLatin1Char(kept[0])};
    if (kept.size() > 1)
        text += sep + QString::fromLatin1(kept.data() + 1, qsizetype(kept.size() - 1));
    return text + QStringLiteral("E%1").arg(e - 1, 2, 10, QLatin1Char('0'));
}

// "12,50": the integer digits, the separator and exactly `decimals` decimals.
QString fixedForm(const std::string& kept, int e, QChar sep, int decimals) {
    const auto digitAt = [&kept](int i) {
        return i >= 0 && i < int(kept.size()) ? QLatin1Char(kept[size_t(i)]) : QLatin1Char('0');
    };
    QString text;
    if (e <= 0)
        text += QLatin1Char('0');
    for (int i = 0; i < e; ++i)
        text += digitAt(i);
    text += sep;
    // The decimals are the digits at positions e to e + decimals - 1 (negative ones are zeros).
    for (int i = 0; i < decimals; ++i)
        text += digitAt(e + i);
    return text;
}

} // namespace

QString FormatMeasurement(long double v, QChar sep) {
    return FormatMeasurement(v, sep, 2);
}

QString FormatMeasurement(long double v, QChar sep, int decimals) {
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0)
        return zeroText(sep, decimals);
    int e = 0;
    const std::string digits = significantDigits(v, e);
    // The decimals asked for, and never more than 8 integer digits' worth of significant
    // digits (8 with two decimals).
    const int k = std::min(e + decimals, 6 + decimals);
    if (k < 0)
        return zeroText(sep, decimals);
    const std::string kept = roundedDigits(digits, k, e);
    if (kept.empty())
        return zeroText(sep, decimals);
    const QString sign = std::signbit(v) ? QStringLiteral("-") : QString();
    return sign + (e > 8 ? exponentForm(kept, e, sep) : fixedForm(kept, e, sep, decimals));
}

int32_t ParseIntegerText(const QString& s) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    const bool negative = skipBlanksAndSign(s, i);
    bool hex = false;
    if (i < n &&
        (s[i] == QLatin1Char('$') || s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }

    uint64_t value = 0;
    const qsizetype firstDigit = i;
    if (hex) {
        for (int d; i < n && (d = hexDigitValue(s[i])) >= 0; ++i) {
            value = value * 16 + uint64_t(d);
            if (value > 0xFFFFFFFFu)
                failInteger(s);
        }
    } else {
        for (; i < n && isDigit(s[i]); ++i) {
            value = value * 10 + uint64_t(s[i].unicode() - u'0');
            if (value > 2147483648u)
                failInteger(s);
        }
    }
    if (i == firstDigit || i != n)
        failInteger(s);

    if (hex) {
        // The 32-bit pattern is the signed value; a "-" negates it in 32-bit arithmetic.
        uint32_t bits = uint32_t(value);
        if (negative)
            bits = 0u - bits;
        return int32_t(bits);
    }
    if (!negative && value > 2147483647u)
        failInteger(s);
    return negative ? int32_t(-int64_t(value)) : int32_t(value);
}

long double ParseDecimalText(const QString& s) {
    return ParseDecimalText(s, LocaleDecimalSeparator());
}

long double ParseDecimalText(const QString& s, QChar sep) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    const bool negative = skipBlanksAndSign(s, i);

    // The integer of all digits, built up in 80-bit precision as they are read.
    long double mantissa = 0;
    int64_t fractionDigits = 0;
    bool taken = false;
    for (; i < n && isDigit(s[i]); ++i) {
        mantissa = mantissa * 10 + (s[i].unicode() - u'0');
        taken = true;
    }
    if (i < n && s[i] == sep) {
        taken = true;
        for (++i; i < n && isDigit(s[i]); ++i) {
            mantissa = mantissa * 10 + (s[i].unicode() - u'0');
            ++fractionDigits;
        }
    }
    if (!taken)
        failDecimal(s);

    int64_t exponent = 0;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            negativeExponent = s[i] == QLatin1Char('-');
            ++i;
        }
        for (; i < n && isDigit(s[i]) && exponent < 500; ++i)
            exponent = exponent * 10 + (s[i].unicode() - u'0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i != n || std::isinf(mantissa))
        failDecimal(s);

    // mantissa times 10 to the power of scale, rounded once to the nearest long double: the
    // mantissa is an integer, so its exact decimal digits and the power of ten make a text that
    // strtold converts with correct rounding (no radix character, so the C locale does not matter).
    long double value = 0;
    if (mantissa != 0) {
        const int64_t scale = exponent - fractionDigits;
        char product[5200];
        const int length = std::snprintf(product, sizeof product, "%.0Lfe%lld", mantissa,
                                         static_cast<long long>(scale));
        if (length <= 0 || length >= int(sizeof product))
            failDecimal(s);
        value = std::strtold(product, nullptr);
        if (std::isinf(value))
            failDecimal(s);
    }
    return negative ? -value : value;
}

} // namespace tavo
