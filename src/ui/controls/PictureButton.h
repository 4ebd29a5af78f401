#pragma once

#include "ui/controls/Pictures.h"

#include <QPushButton>

namespace tavo {

// A raised push button without caption that shows one 16 x 16 picture, greyed while disabled.
// It takes no keyboard focus.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(Picture picture, QWidget* parent);

    Picture picture() const { return picture_; }

private:
    Picture picture_;
};

} // namespace tavo
