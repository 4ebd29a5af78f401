#pragma once

#include "core/PolynomialFit.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace tavo {

// One series as the diagram shows it, for copying: its column header ("x / mm"), its values
// and the decimals they are written with.
struct ShownSeries {
    QString header;
    std::vector<TimedValue> values;
    int decimals = 2;
};

// The series as tab-separated text for a spreadsheet: a header line "t / s" and the series'
// headers, then a line per time that any series has a value at, in order of t, with an empty
// cell where a series has none; numbers in the locale's decimal form without grouping, lines
// ended by "\n". Empty without series.
QString seriesTable(const std::vector<ShownSeries>& series, const QLocale& locale);

} // namespace tavo
