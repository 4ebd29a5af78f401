/*
 * Builds the controls for turning the axes and passes their use on as signals, without calculating
 * an angle itself. A click leaves as turnChosen and typed text leaves unparsed as angleTyped,
 * while showAngle brings an angle back into the field.
 */
#include "ui/controls/AxisTurnControls.h"

#include "ui/controls/ControlFactory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

AxisTurnControls::AxisTurnControls(QWidget* page) : QObject(page) {
    turn_ = makeButton(page, "DrehenButton", QRect(16, 248, 113, 25),
                       QCoreApplication::translate("TTavoForm", "Achsen drehen"));
    const QString turnHint = QCoreApplication::translate(
        "TTavoForm", "Achsen drehen: danach einen zweiten Punkt der X-Achse anklicken, möglichst "
                     "weit vom ersten entfernt (zum Beispiel am anderen Ende des Bodens)");
    turn_->setToolTip(turnHint);
    turn_->setAccessibleDescription(turnHint);
    angleLabel_ = makeLabel(page, "WinkelLabel", QRect(144, 254, 36, 13),
                            QCoreApplication::translate("TTavoForm", "Winkel:"));
    angle_ = makeEdit(page, "WinkelEdit", QRect(184, 250, 41, 21), QStringLiteral("0"),
                      QCoreApplication::translate("TTavoForm", "Winkel der Achsen in Grad"));
    angle_->setToolTip(QCoreApplication::translate("TTavoForm",
                                                   "Winkel der X-Achse gegen die Waagerechte des "
                                                   "Bildes in Grad, gegen den Uhrzeigersinn; "
                                                   "Enter übernimmt"));
    degrees_ = makeLabel(page, "GradLabel", QRect(228, 254, 8, 13), QStringLiteral("°"));

    connect(turn_, &QPushButton::clicked, this, &AxisTurnControls::turnChosen);
    connect(angle_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field untouched keeps the angle a second point gave, finer than its text.
        if (!angle_->isModified())
            return;
        // Cleared before the signal goes out, so that Enter followed by leaving the field reports
        // the same text once, not twice.
        angle_->setModified(false);
        emit angleTyped(angle_->text());
    });
}

// This object joined the page's children before its field did; Qt deletes children in list order,
// so the field still exists here.
AxisTurnControls::~AxisTurnControls() {
    // The field loses the focus while the page's children are taken apart: nothing may follow.
    angle_->disconnect(this);
}

void AxisTurnControls::showAngle(const QString& text) {
    // setText() clears the modified flag and does not emit editingFinished, so a shown angle is
    // not reported back as typed. While the field has the focus the new text is dropped, not kept
    // for later.
    if (!angle_->hasFocus())
        angle_->setText(text);
}

} // namespace tavo
