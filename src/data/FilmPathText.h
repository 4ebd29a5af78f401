#pragma once

#include <QString>
#include <optional>

namespace tavo {

// The film's path as a measurement file stores it: relative to the folder of the .tavo file at
// `tavoFilePath`, and starting with "./" where its first folder's name would read as an
// address's scheme ("clip:1/a.mp4"). Empty for no film.
QString storedFilmPath(const QString& filmPath, const QString& tavoFilePath);

// The absolute, cleaned path a stored film path names, for a file read from `tavoFilePath`;
// empty for no film. Nothing (std::nullopt) for a path that is not a local file's name: an
// address ("https://…", "file:…", any "scheme:"), a path with control characters, or one that
// lies in /dev, /proc or /sys.
std::optional<QString> filmPathFromStored(const QString& stored, const QString& tavoFilePath);

} // namespace tavo
