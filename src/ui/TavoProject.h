#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace tavo {

class DialogSeam;

// The program: builds the main window, offers a measurement a crashed program left unsaved,
// else opens the film or measurement file named by the first of `arguments` (the demo film
// when there is none) and resets the measurement for it, shows the window and runs the message
// loop until it is closed. Gives the exit status: 0 after a normal end, 1 when the start
// failed; that failure is reported through `dialogs` in a box titled "Anwendungsfehler" and the
// window is never shown.
int runTavo(QApplication& app, DialogSeam& dialogs, const QStringList& arguments = {});

// The program's texts and Qt's own (file dialogs, context menus of text fields, standard buttons)
// in the user's language (chooseUiLanguage): German, or a translation that lies beside the
// program or in the package. Done at start, before the window is built. Gives the language.
QString loadUserLanguage(QApplication& app);

// The text of the "Anwendungsfehler" box for an error that stopped the start.
QString failedStartText(const char* kindName, const QString& message);

// The program's title: the program file's name without folder, cut before its first ".", every
// character after the first in lower case.
QString applicationTitle();
// The same rule for any program path ("/opt/ABC.EXE" gives "Abc").
QString applicationTitleOf(const QString& programPath);

} // namespace tavo
