#include "ui/TavoUnit.h"

// Placeholder until this part of the window is built; replace the whole file.

void TTavoForm::VideoMediaPlayerClick(tavo::MediaButton, bool&) {}
void TTavoForm::PosLabelClick() {}
void TTavoForm::ShowTimerTimer() {}
void TTavoForm::PosTrackBarChange() {}
void TTavoForm::Plus1SpeedButtonClick() {}
void TTavoForm::Minus1SpeedButtonClick() {}
void TTavoForm::LadenSpeedButtonClick() {}
void TTavoForm::HinButtonClick() {}
void TTavoForm::ButtonHideClick() {}
