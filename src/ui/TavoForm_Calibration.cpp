#include "ui/TavoUnit.h"

// Placeholder until this part of the window is built; replace the whole file.

void TTavoForm::FormCreate() {}
void TTavoForm::XButtonClick() {}
void TTavoForm::YButtonClick() {}
void TTavoForm::MinButtonClick() {}
void TTavoForm::MaxButtonClick() {}
void TTavoForm::T0ButtonClick() {}
void TTavoForm::VideoPanelMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
bool TTavoForm::InitComplete() const {
    return false;
}
void TTavoForm::ComputeScale() {}
