#pragma once

// What every measurement text must satisfy, checked against a reference built on the C library's
// correctly rounded 18-digit decimal form (printf "%.17Le").

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavo::fuzz {

// Measurement text of v: 18 significant digits (ties to even), then at most two decimals and at
// most eight significant digits, rounded half away from zero; the exponent form for more than
// eight integer digits.
inline QString referenceMeasurementText(long double v, QChar separator) {
    if (std::isnan(v)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(v)) {
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    const QString zeroText = QLatin1Char('0') + separator + QLatin1String("00");
    if (v == 0) {
        return zeroText;
    }
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.17Le", std::fabs(v));
    std::string digits = std::string(1, scientific[0]) + std::string(scientific + 2, 17);
    int exponent = std::atoi(std::strchr(scientific, 'e') + 1) + 1; // value = 0.d1d2... * 10^E

    const int kept = std::min(exponent + 2, 8);
    if (kept < 0) {
        return zeroText;
    }
    std::string rounded = digits.substr(0, static_cast<size_t>(kept));
    if (digits[static_cast<size_t>(kept)] >= '5') {
        int i = kept - 1;
        while (i >= 0 && rounded[static_cast<size_t>(i)] == '9') {
            rounded[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++rounded[static_cast<size_t>(i)];
        } else {
            rounded.insert(rounded.begin(), '1');
            ++exponent;
        }
    }
    while (!rounded.empty() && rounded.back() == '0') {
        rounded.pop_back();
    }
    if (rounded.empty()) {
        return zeroText;
    }

    QString text = v < 0 ? QStringLiteral("-") : QString();
    if (exponent > 8) {
        text += QLatin1Char(rounded[0]);
        if (rounded.size() > 1) {
            text += separator + QString::fromLatin1(rounded.substr(1));
        }
        return text + QLatin1Char('E') + QString::number(exponent - 1).rightJustified(2, '0');
    }
    const auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(rounded.size()) ? QLatin1Char(rounded[size_t(i)])
                                                              : QLatin1Char('0');
    };
    if (exponent <= 0) {
        text += QLatin1Char('0');
    }
    for (int i = 0; i < exponent; ++i) {
        text += digitAt(i);
    }
    text += separator;
    for (int place = 0; place < 2; ++place) {
        text += digitAt(exponent + place); // negative positions are the leading zeros
    }
    return text;
}

// FormatMeasurement(v) equals the reference, is at most 15 characters long and, for every value
// a decimal text can hold, reads back within the rounding's reach and formats to itself again.
inline void checkMeasurementText(long double v, QChar separator, const QString& context) {
    const QString text = FormatMeasurement(v, separator);
    FUZZ_CHECK(text == referenceMeasurementText(v, separator),
               qPrintable(QStringLiteral("Messtext \"%1\" weicht von \"%2\" ab")
                              .arg(text, referenceMeasurementText(v, separator))),
               context);
    FUZZ_CHECK(text.size() <= 15, "Messtext länger als 15 Zeichen", context);
    if (!std::isfinite(v) || std::fabs(v) > 1e4930L) {
        return; // near the largest value the rounded text may lie beyond it
    }
    long double again = 0;
    try {
        again = ParseDecimalText(text, separator);
    } catch (const EConvertError&) {
        fail(qPrintable(QStringLiteral("Messtext \"%1\" liest sich nicht zurück").arg(text)),
             context);
    }
    const long double reach = std::max(0.005L, std::fabs(v) * 5e-8L) * (1 + 1e-6L);
    FUZZ_CHECK(std::fabs(again - v) <= reach,
               qPrintable(QStringLiteral("Messtext \"%1\" liegt zu weit vom Wert").arg(text)),
               context);
    FUZZ_CHECK(FormatMeasurement(again, separator) == text,
               qPrintable(QStringLiteral("Messtext \"%1\" ergibt gelesen einen anderen").arg(text)),
               context);
}

} // namespace tavo::fuzz
