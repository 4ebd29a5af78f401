/*
 * Cuts the extension from the path's last component: "/a.b/film.mpeg2x" gives "mpeg2".
 */
#include "core/FilmExt.h"

namespace tavo {

QString FilmExtOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return name.mid(dot + 1, 5);
}

} // namespace tavo
