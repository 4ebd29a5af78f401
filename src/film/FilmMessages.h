#pragma once

#include <QString>

namespace tavo::filmmessages {

// The German texts the film source reports with EMCIDeviceError.
inline QString fileNotFound() {
    return QStringLiteral("Die Datei wurde nicht gefunden.");
}
inline QString notAFile() {
    return QStringLiteral("Der Name bezeichnet keine Datei.");
}
inline QString fileNotReadable() {
    return QStringLiteral("Die Datei kann nicht gelesen werden.");
}
inline QString fileEmpty() {
    return QStringLiteral("Die Datei ist leer.");
}
inline QString formatNotSupported() {
    return QStringLiteral("Das Dateiformat wird nicht unterstützt.");
}
inline QString noVideo() {
    return QStringLiteral("Die Datei enthält keinen Film.");
}
inline QString noPictures() {
    return QStringLiteral("Der Film enthält keine lesbaren Bilder.");
}
inline QString codecNotSupported() {
    return QStringLiteral("Das Videoformat des Films wird nicht unterstützt.");
}
inline QString pictureTooLarge() {
    return QStringLiteral("Die Bilder des Films sind zu groß.");
}
inline QString tooSlow() {
    return QStringLiteral("Der Film lässt sich nicht in angemessener Zeit lesen.");
}
inline QString alreadyOpening() {
    return QStringLiteral("Es wird schon ein Film geöffnet.");
}
inline QString openCancelled() {
    return QStringLiteral("Das Öffnen des Films wurde abgebrochen.");
}
inline QString outOfMemory() {
    return QStringLiteral("Für den Film reicht der Speicher nicht.");
}
inline QString pictureUnreadable(int index) {
    return QStringLiteral("Bild %1 des Films lässt sich nicht lesen.").arg(index);
}
inline QString pictureOutOfRange(int index) {
    return QStringLiteral("Das Bild %1 gibt es in diesem Film nicht.").arg(index);
}

} // namespace tavo::filmmessages
