#include "data/CsvExport.h"

#include "core/MeasurementSession.h"
#include "core/NumberText.h"
#include "data/MeasurementTexts.h"
#include "data/ReplaceFile.h"

#include <QStringList>

namespace tavo {

ExportDialogSettings ExportDialogSettingsFor(ExportForm form) {
    if (form == ExportForm::GeoGebra) {
        return {QStringLiteral("Messdaten nach Geogebra exportieren"),
                QStringLiteral("Geogebra (*.csv)"), QStringLiteral("csv"), QStringLiteral(".")};
    }
    return {QStringLiteral("Messdaten nach Calc exportieren"), QStringLiteral("Calc (*.csv)"),
            QStringLiteral("csv"), QStringLiteral(".")};
}

QChar ExportDecimalSeparator(ExportForm form, QChar recorded) {
    if (form == ExportForm::GeoGebra)
        return QLatin1Char('.');
    // The file has one byte per character; a separator without a Latin-1 byte (the Arabic one
    // of Arabic and Persian regional settings) is written as the comma spreadsheets read.
    if (recorded.unicode() > 0xff)
        return QLatin1Char(',');
    return recorded;
}

QByteArray ExportText(const MeasurementSession& session, ExportForm form) {
    const QChar fieldSeparator = form == ExportForm::GeoGebra ? QLatin1Char(',') : QLatin1Char(';');
    QString text;
    for (int col = 0; col < MeasurementColumnCount; ++col) {
        if (col > 0)
            text += fieldSeparator;
        text += MeasurementHeader(col);
    }
    text += QLatin1String("\r\n");
    for (const RecordedPoint& point : session.points()) {
        const QChar decimal = ExportDecimalSeparator(form, point.decimalSeparator);
        for (int col = 0; col < MeasurementColumnCount; ++col) {
            if (col > 0)
                text += fieldSeparator;
            text += MeasurementText(point, col, decimal);
        }
        text += QLatin1String("\r\n");
    }
    return text.toLatin1();
}

QString ClipboardText(const MeasurementSession& session, std::vector<int> indexes,
                      QChar decimalSeparator) {
    const std::vector<RecordedPoint>& points = session.points();
    if (indexes.empty())
        for (size_t i = 0; i < points.size(); ++i)
            indexes.push_back(int(i));
    QStringList lines;
    QStringList fields;
    for (int col = 0; col < MeasurementColumnCount; ++col)
        fields << MeasurementHeader(col);
    lines << fields.join(QLatin1Char('\t'));
    for (int index : indexes) {
        if (index < 0 || size_t(index) >= points.size())
            continue;
        fields.clear();
        for (int col = 0; col < MeasurementColumnCount; ++col)
            fields << MeasurementText(points[size_t(index)], col, decimalSeparator);
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

void ExportMeasurements(const MeasurementSession& session, ExportForm form, const QString& path) {
    ReplaceFileContents(path, ExportText(session, form));
}

} // namespace tavo
