/*
 * Puts the buttons for saving and opening a measurement on the page and fills in the settings of
 * their file dialogs. It opens no dialog itself: a click is passed on as saveChosen or openChosen,
 * and the receiver finds the settings in the public members.
 */
#include "ui/controls/MeasurementFileButtons.h"

#include "ui/controls/ControlFactory.h"

#include <QCoreApplication>
#include <QPushButton>

namespace tavo {

namespace {
// Only marked for translation here; the constructor looks it up at run time, so the context must
// be the same in both places.
const char* const kMeasurementFilter = QT_TRANSLATE_NOOP("TTavoForm", "Tavo-Messung (*.tavo)");
} // namespace

// The page is the parent of this object and of both buttons, so deleting the page deletes them
// together.
MeasurementFileButtons::MeasurementFileButtons(QWidget* page) : QObject(page) {
    save_ = makeButton(page, "SpeichernMessungButton", QRect(24, 200, 113, 25),
                       QCoreApplication::translate("TTavoForm", "Messung speichern"));
    save_->setToolTip(QCoreApplication::translate(
        "TTavoForm", "Kalibrierung und Messpunkte in eine Datei speichern (Strg+S)"));
    save_->setAccessibleDescription(save_->toolTip());
    open_ = makeButton(page, "OeffnenMessungButton", QRect(24, 232, 113, 25),
                       QCoreApplication::translate("TTavoForm", "Messung öffnen"));
    open_->setToolTip(QCoreApplication::translate(
        "TTavoForm", "Eine gespeicherte Messung mit ihrem Film öffnen (Strg+O)"));
    open_->setAccessibleDescription(open_->toolTip());
    saveDialog.save = true;
    saveDialog.filter = QCoreApplication::translate("TTavoForm", kMeasurementFilter);
    saveDialog.defaultSuffix = QStringLiteral("tavo");
    openDialog.filter = QCoreApplication::translate("TTavoForm", kMeasurementFilter);
    connect(save_, &QPushButton::clicked, this, &MeasurementFileButtons::saveChosen);
    connect(open_, &QPushButton::clicked, this, &MeasurementFileButtons::openChosen);
}

} // namespace tavo
