#include "ui/TavoUnit.h"

// Placeholder until this part of the window is built; replace the whole file.

#include <QCloseEvent>

void TTavoForm::AblaufTabSheetShow() {}
void TTavoForm::StepPageControlChange() {}
void TTavoForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
}
