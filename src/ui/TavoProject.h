#pragma once

#include <QString>

class QApplication;

namespace tavo {

class DialogSeam;

// The program: builds the main window, opens the demo film and resets the measurement, shows
// the window and runs the message loop until it is closed. Gives the exit status: 0 after a
// normal end, 1 when the start failed; that failure is reported through `dialogs` in a box
// titled "Anwendungsfehler" and the window is never shown.
int runTavo(QApplication& app, DialogSeam& dialogs);

// The text of the "Anwendungsfehler" box for an error that stopped the start.
QString failedStartText(const char* kindName, const QString& message);

} // namespace tavo
