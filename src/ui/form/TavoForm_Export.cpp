/*
 * Hands the measured points to other programs, through a file or the clipboard. Both save buttons
 * share one routine and differ only in the dialog and the export form they pass. Copying from the
 * table has two triggers, a shortcut and a menu action, that end in one handler. Only the file
 * route marks the session as exported.
 */
#include "ui/form/TavoUnit.h"

#include "core/NumberText.h"
#include "data/CsvExport.h"
#include "ui/controls/StringGrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QShortcut>
#include <algorithm>

void TTavoForm::exportMeasurements(tavo::FileDialogState& dialog, tavo::ExportForm form) {
    if (!chooseFile(dialog))
        return;
    tavo::ExportMeasurements(session_, form, dialog.fileName);
    // Reached only once the export has returned: a cancelled dialog or an exception leaves the
    // session unmarked.
    session_.markExported();
}

void TTavoForm::SpeichernSpeedButtonClick() {
    exportMeasurements(CalcSaveDialog, tavo::ExportForm::Spreadsheet);
}

void TTavoForm::SpeichernGeoSpeedButtonClick() {
    exportMeasurements(GeogebraSaveDialog, tavo::ExportForm::GeoGebra);
}

// Ctrl+C in the grid and its menu "Tabelle kopieren": the selected rows (all when none is
// selected) as a spreadsheet pastes them, with the user's decimal separator.
void TTavoForm::connectTableCopy() {
    auto* copy = new QShortcut(QKeySequence::Copy, DatenStringGrid);
    // Fires only while the grid itself has the focus, so Ctrl+C in an edit field still copies that
    // field's text.
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, handlerOf(&TTavoForm::TabelleKopieren));
    DatenStringGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* action = new QAction(tr("Tabelle kopieren"), DatenStringGrid);
    action->setObjectName(QStringLiteral("TabelleKopierenAction"));
    action->setToolTip(tr("Die gewählten Zeilen (sonst alle) für eine "
                          "Tabellenkalkulation kopieren (Strg+C)"));
    connect(action, &QAction::triggered, this, handlerOf(&TTavoForm::TabelleKopieren));
    DatenStringGrid->addAction(action);
}

void TTavoForm::TabelleKopieren() {
    std::vector<int> indexes;
    for (const QModelIndex& index : DatenStringGrid->selectionModel()->selectedIndexes())
        if (index.row() >= 1) // row 0 holds the header texts
            indexes.push_back(index.row() - 1);
    // The selection lists cells, not rows, and unique drops only neighbours, hence the sort first:
    // cells in grid rows 3, 1, 3 give 2, 0, 2, then 0, 2.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    QGuiApplication::clipboard()->setText(
        tavo::ClipboardText(session_, std::move(indexes), tavo::LocaleDecimalSeparator()));
}
