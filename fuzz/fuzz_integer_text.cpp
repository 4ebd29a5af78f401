// ParseIntegerText on arbitrary text: it must never crash, must accept exactly the integer forms
// (leading spaces, one sign, decimal digits or "$"/"x"/"X"/"0x"/"0X" and hex digits), must give
// the value a plain reference reading gives, and must fail with the German message otherwise.

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QRegularExpression>
#include <climits>
#include <cstdlib>
#include <optional>

using namespace tavo;

namespace {

QString withoutLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0')) {
        ++i;
    }
    return digits.mid(i);
}

// The value the text stands for, or nothing when it must be refused.
std::optional<int32_t> referenceValue(const QString& text) {
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral(" *([+-]?)([0-9]+)")));
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(
        QStringLiteral(" *([+-]?)(?:\\$|[xX]|0[xX])([0-9A-Fa-f]+)")));

    if (const auto m = decimal.match(text); m.hasMatch()) {
        const QString digits = withoutLeadingZeros(m.captured(2));
        if (digits.size() > 10) {
            return std::nullopt;
        }
        long long value = std::strtoll(digits.toLatin1().constData(), nullptr, 10);
        if (m.captured(1) == QLatin1String("-")) {
            value = -value;
        }
        if (value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<int32_t>(value);
    }
    if (const auto m = hex.match(text); m.hasMatch()) {
        const QString digits = withoutLeadingZeros(m.captured(2));
        if (digits.size() > 8) {
            return std::nullopt;
        }
        const auto pattern =
            static_cast<uint32_t>(std::strtoul(digits.toLatin1().constData(), nullptr, 16));
        // The 32-bit pattern read as a signed number; "-" negates it in 32 bits, so "-$80000000"
        // stays the smallest integer.
        const uint32_t signedPattern = m.captured(1) == QLatin1String("-") ? 0u - pattern : pattern;
        return static_cast<int32_t>(signedPattern);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::textFromBytes(data, size);
    const std::optional<int32_t> expected = referenceValue(text);
    try {
        const int32_t value = ParseIntegerText(text);
        FUZZ_CHECK(expected.has_value(), "ein Text ohne Integerform wurde angenommen", text);
        FUZZ_CHECK(value == *expected, "der gelesene Wert weicht vom Referenzwert ab", text);
        FUZZ_CHECK(ParseIntegerText(QString::number(value)) == value,
                   "die Dezimalform des Werts liest sich nicht zum selben Wert", text);
        const QString hexForm =
            QLatin1Char('$') + QString::number(static_cast<uint32_t>(value), 16).toUpper();
        FUZZ_CHECK(ParseIntegerText(hexForm) == value,
                   "die Hexadezimalform des Werts liest sich nicht zum selben Wert", text);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(!expected.has_value(), "eine gültige Integerform wurde abgelehnt", text);
        FUZZ_CHECK(e.message() == QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text),
                   "falsche Fehlermeldung", text);
    }
    return 0;
}
