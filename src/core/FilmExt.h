#pragma once

#include <QString>

namespace tavo {

// The extension of a film's name as the measurement state keeps it: the text after the last "."
// of the path's last component, at most 5 characters, letter case kept; empty when that
// component has no ".", even if a folder name has one.
QString FilmExtOf(const QString& path);

} // namespace tavo
