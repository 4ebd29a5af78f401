/*
 * Both export buttons ask for a file, write the session to it and only then mark it exported; a
 * declined dialog or an exception skips the mark.
 */
#include "ui/TavoUnit.h"

#include "data/CsvExport.h"

void TTavoForm::exportMeasurements(tavo::FileDialogState& dialog, tavo::ExportForm form) {
    if (!chooseFile(dialog))
        return;
    tavo::ExportMeasurements(session_, form, dialog.fileName);
    session_.markExported();
}

void TTavoForm::SpeichernSpeedButtonClick() {
    exportMeasurements(CalcSaveDialog, tavo::ExportForm::Spreadsheet);
}

void TTavoForm::SpeichernGeoSpeedButtonClick() {
    exportMeasurements(GeogebraSaveDialog, tavo::ExportForm::GeoGebra);
}
