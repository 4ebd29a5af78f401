/*
 * Converts a film's path to the text kept in a measurement file and back, both times from the
 * .tavo file's folder, so the two can move together. Both directions share looksLikeAddress: what
 * storedFilmPath writes has to pass that test when filmPathFromStored reads it.
 */
#include "data/FilmPathText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavo {

namespace {

bool looksLikeAddress(const QString& path) {
    static const QRegularExpression scheme(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(path).hasMatch() || path.contains(QLatin1String("://"));
}

bool inSystemFolder(const QString& cleanAbsolute) {
    for (const QLatin1String folder :
         {QLatin1String("/dev"), QLatin1String("/proc"), QLatin1String("/sys")}) {
        // The slash is part of the comparison, so "/devices/a.mp4" is not taken for "/dev".
        if (cleanAbsolute == folder || cleanAbsolute.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QString storedFilmPath(const QString& filmPath, const QString& tavoFilePath) {
    if (filmPath.isEmpty())
        return QString();
    const QString relative =
        QDir(QFileInfo(tavoFilePath).absolutePath()).relativeFilePath(filmPath);
    return looksLikeAddress(relative) ? QStringLiteral("./") + relative : relative;
}

std::optional<QString> filmPathFromStored(const QString& stored, const QString& tavoFilePath) {
    if (stored.isEmpty())
        return QString();
    // Tested before joining, since behind a folder a scheme would no longer stand at the start.
    if (looksLikeAddress(stored))
        return std::nullopt;
    for (const QChar c : stored) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    QString absolute =
        QDir::cleanPath(QDir(QFileInfo(tavoFilePath).absolutePath()).absoluteFilePath(stored));
    // cleanPath keeps the ".." that climb above the root ("/../dev/zero"); the system does not.
    while (absolute.startsWith(QLatin1String("/../")))
        absolute.remove(0, 3);
    if (absolute == QLatin1String("/.."))
        absolute = QStringLiteral("/");
    // Only now, with the leading ".." gone, does "/../dev/zero" show as "/dev/zero".
    if (inSystemFolder(absolute))
        return std::nullopt;
    return absolute;
}

} // namespace tavo
