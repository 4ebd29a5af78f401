/*
 * Passes the arguments after the program's own name to runTavo, with Qt's dialogs.
 */
#include "ui/TavoProject.h"
#include "ui/dialogs/DialogSeam.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tavo::QtDialogs dialogs;
    return tavo::runTavo(app, dialogs, app.arguments().mid(1));
}
