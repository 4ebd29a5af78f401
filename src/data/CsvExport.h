#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <vector>

namespace tavo {

class MeasurementSession;

// Spreadsheet: fields joined by ";", numbers with the decimal separator they were recorded with
// ("," for one that has no Latin-1 byte).
// GeoGebra: fields joined by ",", numbers with a decimal point.
enum class ExportForm { Spreadsheet, GeoGebra };

// The save dialog each export asks for its file with.
struct ExportDialogSettings {
    QString title;
    QString filter; // Qt filter text
    QString defaultSuffix;
    QString initialDir;
};
ExportDialogSettings ExportDialogSettingsFor(ExportForm form);

// The decimal separator a form writes for a point recorded with `recorded`.
QChar ExportDecimalSeparator(ExportForm form, QChar recorded);

// The file's bytes: the header line, then the table's rows (TableLayout: with one body one line
// per recorded point in the order they were recorded), each number formatted from its stored
// value; every line ends in CR LF. One byte per character, no byte-order mark.
QByteArray ExportText(const MeasurementSession& session, ExportForm form);

// The table's rows at `rows` (counted from 0 below the header; all when empty) as a spreadsheet
// pastes them into columns: the header row, then those rows, fields separated by tabs, lines by
// CR LF, each value's text with `decimalSeparator`.
QString ClipboardText(const MeasurementSession& session, std::vector<int> rows,
                      QChar decimalSeparator);

// Writes ExportText() to `path`, replacing an existing file only once the new one is complete;
// EInOutError on failure, leaving any existing file unchanged.
void ExportMeasurements(const MeasurementSession& session, ExportForm form, const QString& path);

} // namespace tavo
