/*
 * Supplies the error texts for films, each built by its own function at the moment it is needed.
 * They go through Qt's translation lookup, which returns the German source text when no installed
 * translator has an entry for it.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

namespace tavo::filmmessages {

// The German texts the film source reports with EMCIDeviceError.
inline QString fileNotFound() {
    // The context name and the German text together form the lookup key, so changing either one
    // detaches existing translations.
    return QCoreApplication::translate("tavo::FilmMessages", "Die Datei wurde nicht gefunden.");
}
inline QString notAFile() {
    return QCoreApplication::translate("tavo::FilmMessages", "Der Name bezeichnet keine Datei.");
}
inline QString fileNotReadable() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Die Datei kann nicht gelesen werden.");
}
inline QString fileEmpty() {
    return QCoreApplication::translate("tavo::FilmMessages", "Die Datei ist leer.");
}
// Qt reads the source text as UTF-8, so the umlauts here and below need this file to stay in that
// encoding.
inline QString formatNotSupported() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Das Dateiformat wird nicht unterstützt.");
}
inline QString noVideo() {
    return QCoreApplication::translate("tavo::FilmMessages", "Die Datei enthält keinen Film.");
}
inline QString noPictures() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Der Film enthält keine lesbaren Bilder.");
}
inline QString codecNotSupported() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Das Videoformat des Films wird nicht unterstützt.");
}
inline QString pictureTooLarge() {
    return QCoreApplication::translate("tavo::FilmMessages", "Die Bilder des Films sind zu groß.");
}
inline QString tooSlow() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Der Film lässt sich nicht in angemessener Zeit lesen.");
}
// FilmDevice::open() raises this before it closes anything, so a refused second call leaves the
// running open undisturbed.
inline QString alreadyOpening() {
    return QCoreApplication::translate("tavo::FilmMessages", "Es wird schon ein Film geöffnet.");
}
inline QString openCancelled() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Das Öffnen des Films wurde abgebrochen.");
}
inline QString outOfMemory() {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Für den Film reicht der Speicher nicht.");
}
// The number is put in after the lookup, so a translation may place %1 anywhere in its sentence.
// Index 12 gives "Bild 12 des Films lässt sich nicht lesen."
inline QString pictureUnreadable(int index) {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Bild %1 des Films lässt sich nicht lesen.")
        .arg(index);
}
// The index is shown as passed, with nothing added: 0 reads "Das Bild 0".
inline QString pictureOutOfRange(int index) {
    return QCoreApplication::translate("tavo::FilmMessages",
                                       "Das Bild %1 gibt es in diesem Film nicht.")
        .arg(index);
}

} // namespace tavo::filmmessages
