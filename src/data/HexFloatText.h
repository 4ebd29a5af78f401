#pragma once

#include <QString>
#include <optional>

namespace tavo {

// Exact texts of binary floating-point numbers for files that must give back every bit: the
// hexadecimal form of C's "%La"/"%a" ("0xc.ccccccccccccccdp-4", "-0x0p+0"), always with a
// point, whatever the regional settings say.
QString hexFloatText(long double value);
QString hexFloatText(double value);

// The number a hexadecimal text stands for: an optional "-", "0x", hexadecimal digits, an
// optional point with more of them, "p", a signed decimal exponent, and nothing else (no blanks,
// no decimal form, no "inf" or "nan"). Nothing when the text is not of that form or the value
// is not finite.
std::optional<long double> parseHexFloatText(const QString& text);

} // namespace tavo
