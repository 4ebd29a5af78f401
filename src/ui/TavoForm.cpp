#include "ui/TavoUnit.h"

// Placeholder until this part of the window is built; replace the whole file.

TTavoForm* TavoForm = nullptr;

TTavoForm::TTavoForm(QWidget* parent) : QWidget(parent) {}
TTavoForm::~TTavoForm() = default;
void TTavoForm::guarded(const std::function<void()>& handler) {
    handler();
}
void TTavoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}
QString tavo::applicationTitle() {
    return QStringLiteral("Tavo");
}
