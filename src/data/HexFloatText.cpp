/*
 * Writes and reads floating-point numbers as hexadecimal text through the C library. Each function
 * holds a CNumericLocale while it runs, which changes the locale of the calling thread only and
 * puts the former one back on return.
 */
#include "data/HexFloatText.h"

#include <QRegularExpression>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace tavo {

namespace {

// printf and strtold read the decimal point from LC_NUMERIC, which a Qt program takes from the
// environment ("," in German settings); the file's texts always use ".".
class CNumericLocale {
public:
    // If newlocale fails, c_ is null and the thread's locale is left alone, here and in the
    // destructor.
    CNumericLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", nullptr)), previous_(c_ ? uselocale(c_) : nullptr) {}
    ~CNumericLocale() {
        if (c_) {
            // The former locale returns first, because a locale in use must not be freed.
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

} // namespace

QString hexFloatText(long double value) {
    const CNumericLocale c;
    char text[64];
    std::snprintf(text, sizeof text, "%La", value);
    return QString::fromLatin1(text);
}

QString hexFloatText(double value) {
    const CNumericLocale c;
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return QString::fromLatin1(text);
}

std::optional<long double> parseHexFloatText(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("\\A-?0x[0-9a-fA-F]{1,40}(\\.[0-9a-fA-F]{1,40})?p[+-][0-9]{1,6}\\z"));
    // strtold alone would also take leading blanks, decimal numbers and "inf".
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QByteArray latin = text.toLatin1();
    const CNumericLocale c;
    char* end = nullptr;
    const long double value = std::strtold(latin.constData(), &end);
    // An exponent such as p+999999 has the right form but overflows to infinity.
    if (end != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tavo
