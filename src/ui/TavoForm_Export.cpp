#include "ui/TavoUnit.h"

#include "data/CsvExport.h"

namespace {

void exportTable(TTavoForm& form, tavo::FileDialogState& dialog, tavo::ExportForm exportForm) {
    if (!tavo::chooseFile(&form, dialog))
        return;
    tavo::ExportMeasurementTable(*form.Table, exportForm, dialog.fileName);
    form.HasUnexportedRows = false;
}

} // namespace

void TTavoForm::SpeichernSpeedButtonClick() {
    exportTable(*this, CalcSaveDialog, tavo::ExportForm::Spreadsheet);
}

void TTavoForm::SpeichernGeoSpeedButtonClick() {
    exportTable(*this, GeogebraSaveDialog, tavo::ExportForm::GeoGebra);
}
