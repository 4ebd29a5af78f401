/*
 * Carries the program from its start to its exit status. runTavo installs the language first,
 * because texts translated while the form is being built keep the language of that moment.
 * Building the form and opening its content run inside one error-reporting call: a failure there
 * ends in a box and status 1, otherwise the event loop runs and its status is returned. The title
 * comes from the program file's name.
 */
#include "ui/TavoProject.h"

#include "core/Errors.h"
#include "ui/UiLanguage.h"
#include "ui/controls/Pictures.h"
#include "ui/dialogs/DialogSeam.h"
#include "ui/dialogs/ReportErrors.h"
#include "ui/form/TavoUnit.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <memory>

namespace tavo {

QString failedStartText(const char* kindName, const QString& message) {
    // There is no code address to report here; the place is given as zero.
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The format has no full stop after the message, so "Datei fehlt" gains one, while "Datei
    // fehlt." and an empty message stay as they are.
    const QString ending =
        !message.isEmpty() && !message.endsWith(QLatin1Char('.')) ? QStringLiteral(".") : QString();
    return QCoreApplication::translate("tavo::TavoProject",
                                       "Exception %1 in Modul %2 bei %3.\r\n%4%5\r\n")
        .arg(QString::fromLatin1(kindName), module, QStringLiteral("00000000"), message, ending);
}

QString loadUserLanguage(QApplication& app) {
    const QStringList folders = translationFolders();
    const QString language =
        chooseUiLanguage(QLocale::system().uiLanguages(), availableUiLanguages(folders));
    installUiLanguage(app, language, folders);
    return language;
}

int runTavo(QApplication& app, DialogSeam& dialogs, const QStringList& arguments) {
    loadUserLanguage(app);
    // The title names the program in the desktop's task list; the window keeps its caption.
    QCoreApplication::setApplicationName(applicationTitle());
    QApplication::setWindowIcon(programIcon());

    std::unique_ptr<TTavoForm> form;
    // Empty means the start succeeded. failedStartText puts fixed words around the message, so
    // even an error with an empty text is noticed below.
    QString failure;
    runReportingErrors(
        [&] {
            form = std::make_unique<TTavoForm>(dialogs);
            if (!form->offerRecovery()) {
                if (arguments.isEmpty())
                    form->Start();
                else
                    form->StartOn(arguments.first());
            }
        },
        [&](const CaughtError& error) { failure = failedStartText(error.kindName, error.text); });
    if (!failure.isEmpty()) {
        // The half-built window goes before the box; it was never shown.
        form.reset();
        dialogs.showError(
            nullptr, QCoreApplication::translate("tavo::TavoProject", "Anwendungsfehler"), failure);
        return 1;
    }
    form->show();
    const int status = app.exec();
    form.reset();
    return status;
}

QString applicationTitleOf(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The first dot counts, not the last: "TAVO.neu.exe" is cut to "TAVO" and becomes "Tavo". A
    // name that begins with a dot gives an empty title.
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitleOf(QCoreApplication::applicationFilePath());
}

} // namespace tavo
