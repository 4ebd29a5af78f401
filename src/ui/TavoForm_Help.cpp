#include "ui/TavoUnit.h"

// Placeholder until this part of the window is built; replace the whole file.

void TTavoForm::HilfeSpeedButtonClick() {}
