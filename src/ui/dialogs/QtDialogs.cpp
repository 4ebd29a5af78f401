/*
 * Shows the message boxes and the file dialog modally and turns their outcome into plain values.
 * Both questions go through one helper, which compares the clicked button with those it added and
 * learns from its box class whether the frame was closed. The file dialog is filled from a state
 * record and writes back to it after a confirmed choice. The free function at the end runs such a
 * dialog through the seam and, on success, changes the current folder.
 */
#include "ui/dialogs/DialogSeam.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace tavo {
namespace {

// A message box that tells a close by its frame (close button, Alt+F4) from a press of the
// escape button, which a plain QMessageBox reports alike, and that comes up in the middle of
// the screen.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByFrame() const { return closedByFrame_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // This has to be read before the base handler runs, because that one sets the escape
        // button as clicked, and the close would then look like "&Nein".
        if (!clickedButton())
            closedByFrame_ = true;
        QMessageBox::closeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
        // The base handler may place the box itself, so the move comes after it. On a screen of
        // 1920x1080 at the origin, a frame of 400x200 ends up with its top left at (760, 440).
        QRect frame = frameGeometry();
        frame.moveCenter(shown->geometry().center());
        move(frame.topLeft());
    }

private:
    bool closedByFrame_ = false;
};

} // namespace

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::showMessage(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {
DialogAnswer ask(QWidget* parent, const QString& title, const QString& text, bool offerSave,
                 DialogAnswer preferred = DialogAnswer::Yes) {
    QuestionBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    // Buttons of one role keep the order they were added in; yes and no roles would be ordered
    // by the desktop's convention, which puts "&Nein" first on some.
    QPushButton* yes = box.addButton(QCoreApplication::translate("tavo::QtDialogs", "&Ja"),
                                     QMessageBox::ActionRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("tavo::QtDialogs", "&Nein"),
                                    QMessageBox::ActionRole);
    QPushButton* save =
        offerSave ? box.addButton(QCoreApplication::translate("tavo::QtDialogs", "&Speichern"),
                                  QMessageBox::ActionRole)
                  : nullptr;
    box.setDefaultButton(preferred == DialogAnswer::No ? no : yes);
    // Buttons of the action role are not taken as escape button by themselves; without this line
    // Esc and the frame's close button would have no effect.
    box.setEscapeButton(no);
    box.exec();
    if (box.closedByFrame())
        return DialogAnswer::Closed;
    if (box.clickedButton() == yes)
        return DialogAnswer::Yes;
    if (box.clickedButton() == no)
        return DialogAnswer::No;
    if (save && box.clickedButton() == save)
        return DialogAnswer::Save;
    return DialogAnswer::Closed;
}
} // namespace

DialogAnswer QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text,
                                 DialogAnswer preferred) {
    return ask(parent, title, text, false, preferred);
}

DialogAnswer QtDialogs::askYesNoOrSave(QWidget* parent, const QString& title, const QString& text) {
    return ask(parent, title, text, true);
}

bool QtDialogs::runFileDialog(QWidget* parent, FileDialogState& state) {
    // The folder of the last chosen file wins over `initialDir`; a relative one such as "." is
    // resolved against the current folder.
    const QString startDir = state.fileName.isEmpty() ? QDir(state.initialDir).absolutePath()
                                                      : QFileInfo(state.fileName).absolutePath();
    QFileDialog dialog(parent, state.title, startDir, state.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(state.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // any typed name is accepted
    if (state.save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(state.defaultSuffix);
    const QStringList filters = state.filter.split(QStringLiteral(";;"));
    // The index counts from 1: with two entries, 2 selects filters.at(1). An index out of range
    // leaves the dialog's own selection.
    if (state.filterIndex >= 1 && state.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(state.filterIndex - 1));
    if (!state.fileName.isEmpty())
        dialog.selectFile(QFileInfo(state.fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    // A selected filter that is not among the entries gives -1 and keeps the former index.
    const int entry = filters.indexOf(dialog.selectedNameFilter());
    if (entry >= 0)
        state.filterIndex = entry + 1;
    return true;
}

bool chooseFile(DialogSeam& dialogs, QWidget* parent, FileDialogState& state) {
    if (!dialogs.runFileDialog(parent, state))
        return false;
    // The current folder belongs to the whole process, so relative paths used elsewhere resolve
    // against the new one too.
    QDir::setCurrent(QFileInfo(state.fileName).absolutePath());
    return true;
}

} // namespace tavo
