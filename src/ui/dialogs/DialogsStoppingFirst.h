#pragma once

#include "ui/dialogs/DialogSeam.h"

#include <functional>

namespace tavo {

// Passes every box and file dialog on to another seam, after running `before`: whatever runs in
// the window (automatic tracking) ends before a box's own event loop could let it go on.
class DialogsStoppingFirst : public DialogSeam {
public:
    explicit DialogsStoppingFirst(DialogSeam& dialogs) : dialogs_(dialogs) {}
    void setBefore(std::function<void()> before) { before_ = std::move(before); }

    void showError(QWidget* parent, const QString& title, const QString& text) override {
        stopFirst();
        dialogs_.showError(parent, title, text);
    }
    void showMessage(QWidget* parent, const QString& title, const QString& text) override {
        stopFirst();
        dialogs_.showMessage(parent, title, text);
    }
    DialogAnswer askYesNo(QWidget* parent, const QString& title, const QString& text,
                          DialogAnswer preferred = DialogAnswer::Yes) override {
        stopFirst();
        return dialogs_.askYesNo(parent, title, text, preferred);
    }
    DialogAnswer askYesNoOrSave(QWidget* parent, const QString& title,
                                const QString& text) override {
        stopFirst();
        return dialogs_.askYesNoOrSave(parent, title, text);
    }
    bool runFileDialog(QWidget* parent, FileDialogState& state) override {
        stopFirst();
        return dialogs_.runFileDialog(parent, state);
    }

private:
    void stopFirst() {
        if (before_)
            before_();
    }

    DialogSeam& dialogs_;
    std::function<void()> before_;
};

} // namespace tavo
