#pragma once

#include "ui/dialogs/DialogSeam.h"

#include <QObject>

class QPushButton;
class QWidget;

namespace tavo {

// "Messung speichern" and "Messung öffnen" in the free space of the film page, below the frame
// rate, with the settings of their file dialogs. Its buttons lie on the page itself.
class MeasurementFileButtons : public QObject {
    Q_OBJECT

public:
    explicit MeasurementFileButtons(QWidget* page);

    FileDialogState saveDialog;
    FileDialogState openDialog;

signals:
    void saveChosen();
    void openChosen();

private:
    QPushButton* save_ = nullptr;
    QPushButton* open_ = nullptr;
};

} // namespace tavo
