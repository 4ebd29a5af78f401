#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tavo {

// German is the language the program is written in; every other language comes from a
// translation file tavo_<language>.qm.
inline const QString kSourceLanguage = QStringLiteral("de");
inline const QString kFallbackLanguage = QStringLiteral("en");

// The language of the program's texts for the user's languages in order of preference, as
// QLocale::uiLanguages() gives them ("de-DE", "en", "pt_BR", "C"), among `available` (language
// codes such as "de", "en", "pl"). The first preferred language that is available wins; German
// when no language is set (C or POSIX); English for any other language when English is
// available, else German.
QString chooseUiLanguage(const QStringList& uiLanguages, const QStringList& available);

// The folders that hold the compiled translations: beside the program (the build) and in the
// installed package's data folder.
QStringList translationFolders();

// The languages of the translation files tavo_<language>.qm in `folders`, and German.
QStringList availableUiLanguages(const QStringList& folders);

// Installs the translators for `language`: the program's own texts from `folders` and Qt's own
// texts (file dialogs, standard buttons, context menus) from Qt's translations. German needs no
// translation of the program's texts. False when a translation could not be loaded.
bool installUiLanguage(QCoreApplication& app, const QString& language, const QStringList& folders);

} // namespace tavo
