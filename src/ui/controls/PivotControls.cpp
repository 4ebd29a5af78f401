/*
 * Builds the button and tick of the pivot row side by side on a page and hands them back as a pair
 * of plain pointers, so copies of the struct refer to the same two widgets. The caller later
 * reports through showPlaced() whether a pivot is placed.
 */
#include "ui/controls/PivotControls.h"

#include "ui/controls/ControlFactory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace tavo {

void PivotControls::showPlaced(bool placed) {
    // Needs a struct filled by makePivotControls(): in a default-made one the tick is null.
    tick->setChecked(placed);
}

PivotControls makePivotControls(QWidget* page, QPoint topLeft) {
    PivotControls controls;
    controls.button = makeButton(page, "DrehpunktButton", QRect(topLeft, QSize(75, 25)),
                                 QCoreApplication::translate("tavo::PivotControls", "Drehpunkt"));
    const QString hint = QCoreApplication::translate(
        "tavo::PivotControls",
        "Drehpunkt eines Pendels: danach den Aufhängepunkt im Video anklicken. Das Diagramm "
        "zeigt dann den Winkel φ(t) um ihn");
    controls.button->setToolTip(hint);
    controls.button->setAccessibleDescription(hint);
    controls.tick =
        makeTick(page, "DrehpunktCheckBox", QRect(topLeft + QPoint(88, 0), QSize(20, 25)),
                 QCoreApplication::translate("tavo::PivotControls", "Drehpunkt gesetzt"));
    return controls;
}

} // namespace tavo
