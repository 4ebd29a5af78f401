/*
 * Sets up a push button that shows one picture and nothing else.
 */
#include "ui/controls/PictureButton.h"

namespace tavo {

PictureButton::PictureButton(Picture picture, QWidget* parent)
    : QPushButton(parent), picture_(picture) {
    setIcon(pictureIcon(picture));
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::NoFocus);
    // Inside a dialog, push buttons are otherwise auto-default and can react to Enter.
    setAutoDefault(false);
}

} // namespace tavo
