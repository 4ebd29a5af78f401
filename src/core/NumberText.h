#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

namespace tavo {

// The decimal separator of the user's regional settings: the decimal point of the numeric locale
// (LC_ALL, else LC_NUMERIC, else LANG, as QLocale::system() reads it), or "." when that is not
// exactly one character. Read on first use and kept until ReloadLocaleDecimalSeparator().
QChar LocaleDecimalSeparator();

// Reads the separator again from the current environment. Qt reads the system locale once per
// process, so the new value is taken from the environment directly by the same rule.
void ReloadLocaleDecimalSeparator();

// The text of a measured value: fixed form with two decimals ("-12,50"), the exponent form for
// values with more than eight integer digits ("1,2345679E08"), "INF", "-INF" or "NAN".
// At most 15 characters; a value that rounds to zero never carries a "-".
QString FormatMeasurement(long double v);
QString FormatMeasurement(long double v, QChar separator);
// The same with `decimals` (2 to 6) decimals in the fixed form, for times of films whose
// pictures lie closer than hundredths of a second.
QString FormatMeasurement(long double v, QChar separator, int decimals);

// Reads a signed 32-bit integer: leading spaces, optional sign, decimal digits or a hexadecimal
// number introduced by "$", "x", "X", "0x" or "0X". EConvertError otherwise.
int32_t ParseIntegerText(const QString& s);

// Reads a decimal number with the given separator (default: LocaleDecimalSeparator()), optional
// exponent, leading and trailing spaces. EConvertError otherwise, also when the value is too large
// for a long double; a value too small for it becomes 0.
long double ParseDecimalText(const QString& s);
long double ParseDecimalText(const QString& s, QChar separator);

} // namespace tavo
