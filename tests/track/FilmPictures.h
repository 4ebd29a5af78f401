#pragma once

// The pictures of a film as the film device shows them in the video panel. The one place where
// the tracking tests reach the film engine.
#include "film/FilmSource.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace tavo::track::testing {

// The video panel's size: a larger film is scaled down to fit it when opened.
inline constexpr QSize kPanelSize(848, 525);

inline std::vector<QImage> decodeFilm(const QString& path) {
    const std::unique_ptr<FilmSource> source = FilmSource::open(path, kPanelSize);
    std::vector<QImage> pictures;
    for (int i = 0; i < source->frameCount(); ++i)
        pictures.push_back(source->frame(i));
    return pictures;
}

} // namespace tavo::track::testing
