/*
 * Merges several series into one tab-separated table: cells are collected in a map keyed by t,
 * whose sorted order gives the lines, and each line holds the time followed by the cells in the
 * order of `series`.
 */
#include "ui/diagram/SeriesTable.h"

#include <QStringList>
#include <map>

namespace tavo {

QString seriesTable(const std::vector<ShownSeries>& series, const QLocale& locale) {
    if (series.empty())
        return QString();
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // The cells of each time; a series' later value at one t stands for an earlier one.
    std::map<double, std::vector<QString>> rows;
    for (size_t s = 0; s < series.size(); ++s)
        for (const TimedValue& v : series[s].values) {
            std::vector<QString>& cells = rows[v.t];
            // A new time gets an empty cell per series, so the columns stay aligned where a series
            // has no value; for a known time this changes nothing.
            cells.resize(series.size());
            cells[s] = plain.toString(v.value, 'f', series[s].decimals);
        }
    QStringList header{QStringLiteral("t / s")};
    for (const ShownSeries& s : series)
        header << s.header;
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const auto& [t, cells] : rows) {
        QStringList line{plain.toString(t, 'f', 4)};
        for (const QString& cell : cells)
            line << cell;
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace tavo
