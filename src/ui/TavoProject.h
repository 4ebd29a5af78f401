#pragma once

#include <QString>

class QApplication;

namespace tavo {

class TavoError;

// The program: builds the main window (which opens the demo film and resets the measurement),
// shows it and runs the message loop until it is closed. Gives the exit status: 0 after a
// normal end, 1 when the window could not be built; that failure is reported in a box titled
// "Anwendungsfehler" and the window is never shown.
int runTavo(QApplication& app);

// The text of the "Anwendungsfehler" box for an error that stopped the start.
QString failedStartText(const char* kindName, const QString& message);

} // namespace tavo
