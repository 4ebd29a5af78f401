#pragma once

#include <QByteArray>
#include <QString>

namespace tavo {

class MeasurementTable;

// Spreadsheet: cells as they stand, joined by ";". GeoGebra: every "," in a cell becomes ".",
// cells joined by ",".
enum class ExportForm { Spreadsheet, GeoGebra };

// The save dialog each export asks for its file with.
struct ExportDialogSettings {
    QString title;
    QString filter; // Qt filter text
    QString defaultSuffix;
    QString initialDir;
};
ExportDialogSettings ExportDialogSettingsFor(ExportForm form);

// The file's bytes: one line per table row, header row first, each line ending in CR LF; one byte
// per character (Latin-1), no byte-order mark.
QByteArray ExportText(const MeasurementTable& table, ExportForm form);

// Writes ExportText() to `path`, replacing an existing file only once the new one is complete;
// EInOutError on failure, leaving any existing file unchanged.
void ExportMeasurementTable(const MeasurementTable& table, ExportForm form, const QString& path);

} // namespace tavo
