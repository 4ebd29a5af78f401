/*
 * Finds out which translations exist, picks one for the user and loads its translators. The codes
 * are read from the file names in the folders, and installUiLanguage builds the same names again
 * from the chosen code, so both need the same folder list. German is available without a file.
 */
#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace tavo {

namespace {

// "de-DE", "de_AT.UTF-8", "DE" give "de"; "C", "C.UTF-8" and "POSIX" give "c".
QString primaryLanguage(const QString& uiLanguage) {
    QString code = uiLanguage.trimmed().toLower();
    const qsizetype end = code.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    if (end >= 0)
        code.truncate(end);
    return code == QLatin1String("posix") ? QStringLiteral("c") : code;
}

bool loadInto(QCoreApplication& app, const QString& file, const QString& folder) {
    // The application goes on using an installed translator after this returns, so app owns it as
    // its parent; one that fails to load or install is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

QString chooseUiLanguage(const QStringList& uiLanguages, const QStringList& available) {
    for (const QString& uiLanguage : uiLanguages) {
        const QString code = primaryLanguage(uiLanguage);
        // An unset language ends the search even if a later entry would match: "C" followed by
        // "en" gives German.
        if (code.isEmpty() || code == QLatin1String("c"))
            return kSourceLanguage;
        if (available.contains(code))
            return code;
    }
    if (uiLanguages.isEmpty())
        return kSourceLanguage;
    // Reached when no preference is available: "fr" and "it" with "de" and "en" available give
    // "en".
    return available.contains(kFallbackLanguage) ? kFallbackLanguage : kSourceLanguage;
}

QStringList translationFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/translations"),
            QDir::cleanPath(programFolder + QStringLiteral("/../../share/tavo/translations"))};
}

QStringList availableUiLanguages(const QStringList& folders) {
    QStringList languages{kSourceLanguage};
    for (const QString& folder : folders) {
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("tavo_*.qm")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Skips the five characters of "tavo_", so "tavo_pl.qm" gives "pl"; an empty code, or
            // one already found in an earlier folder, is not added.
            const QString code = QFileInfo(file).completeBaseName().mid(5);
            if (!code.isEmpty() && !languages.contains(code))
                languages << code;
        }
    }
    return languages;
}

bool installUiLanguage(QCoreApplication& app, const QString& language, const QStringList& folders) {
    // German counts as loaded from the outset, so no file is sought for it. For other languages
    // the first folder that delivers wins.
    bool ownTexts = language == kSourceLanguage;
    for (const QString& folder : folders) {
        if (!ownTexts)
            ownTexts = loadInto(app, QStringLiteral("tavo_") + language, folder);
    }
    // Qt's own texts are English already; other languages come with Qt's translations.
    const bool qtTexts = language == QLatin1String("en") ||
                         loadInto(app, QStringLiteral("qtbase_") + language,
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Both loads have been tried by now, so false can still leave one of the two translators
    // installed.
    return ownTexts && qtTexts;
}

} // namespace tavo
