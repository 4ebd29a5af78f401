#include "data/CsvExport.h"

#include "data/MeasurementTable.h"
#include "data/ReplaceFile.h"

namespace tavo {

ExportDialogSettings ExportDialogSettingsFor(ExportForm form) {
    if (form == ExportForm::GeoGebra) {
        return {QStringLiteral("Messdaten nach Geogebra exportieren"),
                QStringLiteral("Geogebra (*.csv)"), QStringLiteral("csv"), QStringLiteral(".")};
    }
    return {QStringLiteral("Messdaten nach Calc exportieren"), QStringLiteral("Calc (*.csv)"),
            QStringLiteral("csv"), QStringLiteral(".")};
}

QByteArray ExportText(const MeasurementTable& table, ExportForm form) {
    const bool geoGebra = form == ExportForm::GeoGebra;
    const QChar separator = geoGebra ? QLatin1Char(',') : QLatin1Char(';');
    QString text;
    for (int32_t row = 0; row < table.RowCount(); ++row) {
        for (int col = 0; col < MeasurementTable::ColumnCount; ++col) {
            if (col > 0)
                text += separator;
            QString cell = table.Cell(col, row);
            if (geoGebra)
                cell.replace(QLatin1Char(','), QLatin1Char('.'));
            text += cell;
        }
        text += QLatin1String("\r\n");
    }
    return text.toLatin1();
}

void ExportMeasurementTable(const MeasurementTable& table, ExportForm form, const QString& path) {
    ReplaceFileContents(path, ExportText(table, form));
}

} // namespace tavo
