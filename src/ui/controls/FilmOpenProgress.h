#pragma once

#include <QCoreApplication>
#include <QDialog>

class QProgressBar;

namespace tavo {

class FilmDevice;

// Shown while a film takes longer to open than a moment: "Film wird geöffnet …" with a bar
// and a button that cancels the open. It is modal, so nothing else of the program takes input
// meanwhile; Escape and closing it cancel as well.
class FilmOpenProgress : public QDialog {
    Q_OBJECT

public:
    FilmOpenProgress(FilmDevice& device, QWidget* parent);

    static QString text() {
        return QCoreApplication::translate("tavo::FilmOpenProgress", "Film wird geöffnet …");
    }

private:
    void begin();
    void progress(int permille);
    void end();

    QProgressBar* bar_;
};

} // namespace tavo
