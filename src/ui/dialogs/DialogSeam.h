#pragma once

#include <QString>

class QWidget;

namespace tavo {

// The settings and remembered state of one file dialog (open or save).
struct FileDialogState {
    QString title;       // empty: the dialog's default title
    QString filter;      // Qt filter text, entries separated by ";;"
    int filterIndex = 1; // entry in use, counted from 1; updated when a file is chosen
    QString initialDir = QStringLiteral(".");
    QString defaultSuffix; // "csv": a name typed without extension gets ".csv"
    QString fileName;      // full path of the last chosen file; empty until then
    bool save = false;     // save dialog (else open dialog)
};

// How a question box was ended (Save only where saving is offered).
enum class DialogAnswer { Yes, No, Closed, Save };

// Every modal box and file dialog of the main window goes through this seam, which the window is
// given when it is built, so tests can answer them with scripted replies. The program passes the
// real Qt dialogs (QtDialogs).
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // The error display: caption `title`, error icon, one OK button.
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    // A plain information box: caption `title`, no icon, one OK button.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text) = 0;
    // A warning question: caption `title`, warning icon, "&Ja" and "&Nein" (also Esc); Enter
    // gives `preferred` ("&Ja" unless a question about losing something prefers "&Nein");
    // closing the box chooses neither.
    virtual DialogAnswer askYesNo(QWidget* parent, const QString& title, const QString& text,
                                  DialogAnswer preferred = DialogAnswer::Yes) = 0;
    // The same question with a third button "&Speichern" after them, which gives Save.
    virtual DialogAnswer askYesNoOrSave(QWidget* parent, const QString& title,
                                        const QString& text) {
        return askYesNo(parent, title, text);
    }
    // Shows the file dialog described by `state`. On confirmation stores the chosen full path
    // (with the default suffix added to a name typed without extension) and the filter entry in
    // `state` and returns true; on cancel returns false and leaves `state` unchanged.
    virtual bool runFileDialog(QWidget* parent, FileDialogState& state) = 0;
};

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogs : public DialogSeam {
public:
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text) override;
    DialogAnswer askYesNo(QWidget* parent, const QString& title, const QString& text,
                          DialogAnswer preferred = DialogAnswer::Yes) override;
    DialogAnswer askYesNoOrSave(QWidget* parent, const QString& title,
                                const QString& text) override;
    bool runFileDialog(QWidget* parent, FileDialogState& state) override;
};

// Runs a file dialog through `dialogs`; after a confirmed choice the program's current folder
// becomes the chosen file's folder, so every dialog that starts in "." starts there next time.
bool chooseFile(DialogSeam& dialogs, QWidget* parent, FileDialogState& state);

} // namespace tavo
