/*
 * Turns a session's table into text for a file or for the clipboard. Both routes build their own
 * TableLayout from the session and write its header before its rows. The file takes each number's
 * decimal separator from its point and the chosen form and ends up as Latin-1 bytes, while the
 * clipboard uses one separator throughout and stays a QString.
 */
#include "data/CsvExport.h"

#include "core/MeasurementSession.h"
#include "core/NumberText.h"
#include "data/ReplaceFile.h"
#include "data/TableLayout.h"

#include <QCoreApplication>
#include <QStringList>

namespace tavo {

ExportDialogSettings ExportDialogSettingsFor(ExportForm form) {
    if (form == ExportForm::GeoGebra) {
        // The German text is also the key the translation is looked up by, so changing it here
        // detaches existing translations.
        return {QCoreApplication::translate("tavo::Export", "Messdaten nach Geogebra exportieren"),
                QCoreApplication::translate("tavo::Export", "Geogebra (*.csv)"),
                QStringLiteral("csv"), QStringLiteral(".")};
    }
    return {QCoreApplication::translate("tavo::Export", "Messdaten nach Calc exportieren"),
            QCoreApplication::translate("tavo::Export", "Calc (*.csv)"), QStringLiteral("csv"),
            QStringLiteral(".")};
}

QChar ExportDecimalSeparator(ExportForm form, QChar recorded) {
    // The recorded separator is ignored: a decimal comma would split a number in two between
    // GeoGebra's comma-separated fields.
    if (form == ExportForm::GeoGebra)
        return QLatin1Char('.');
    // The file has one byte per character; a separator without a Latin-1 byte (the Arabic one
    // of Arabic and Persian regional settings) is written as the comma spreadsheets read.
    if (recorded.unicode() > 0xff)
        return QLatin1Char(',');
    return recorded;
}

QByteArray ExportText(const MeasurementSession& session, ExportForm form) {
    const TableLayout table(session);
    const QChar fieldSeparator = form == ExportForm::GeoGebra ? QLatin1Char(',') : QLatin1Char(';');
    QString text;
    for (int col = 0; col < table.columnCount(); ++col) {
        if (col > 0)
            text += fieldSeparator;
        text += table.header(col);
    }
    text += QLatin1String("\r\n");
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.columnCount(); ++col) {
            if (col > 0)
                text += fieldSeparator;
            // A cell without a point stays empty, but its field separator is already written, so
            // later columns keep their place. The separator is asked for per point, as points of
            // one session may differ in it.
            if (const RecordedPoint* point = table.pointAt(row, col))
                text += table.text(row, col, ExportDecimalSeparator(form, point->decimalSeparator));
        }
        text += QLatin1String("\r\n");
    }
    return text.toLatin1();
}

QString ClipboardText(const MeasurementSession& session, std::vector<int> rows,
                      QChar decimalSeparator) {
    const TableLayout table(session);
    // `rows` is the function's own copy, so filling it leaves the caller's selection alone.
    if (rows.empty())
        for (int row = 0; row < table.rowCount(); ++row)
            rows.push_back(row);
    QStringList lines;
    QStringList fields;
    for (int col = 0; col < table.columnCount(); ++col)
        fields << table.header(col);
    lines << fields.join(QLatin1Char('\t'));
    for (int row : rows) {
        // Rows outside the table are skipped; the others keep the order given, repeats included.
        // Of 0, 7, 2 in a table of five rows, 0 and 2 are copied.
        if (row < 0 || row >= table.rowCount())
            continue;
        fields.clear();
        for (int col = 0; col < table.columnCount(); ++col)
            fields << table.text(row, col, decimalSeparator);
        lines << fields.join(QLatin1Char('\t'));
    }
    // join() puts line ends between lines, so the last one is added here.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

void ExportMeasurements(const MeasurementSession& session, ExportForm form, const QString& path) {
    // The whole text is built before the file is touched.
    ReplaceFileContents(path, ExportText(session, form));
}

} // namespace tavo
