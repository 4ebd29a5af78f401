#pragma once

#include "core/MeasurementSnapshot.h"

#include <QString>

namespace tavo {

// How many bytes from a film's start its hash covers.
constexpr qint64 FilmHashedBytes = 1024 * 1024;

// SHA-256 of the first MiB of the film (all of a shorter one), lower-case hex. EInOutError when
// `filmPath` is not a readable local regular file.
QString filmHashOf(const QString& filmPath);

// The reference a measurement keeps to the film at `filmPath`: its absolute path, size and
// hash. EInOutError as filmHashOf.
FilmReference filmReferenceOf(const QString& filmPath);

// The film of a measurement read from `tavoFilePath`: the first of these whose size and hash
// are those the measurement names wins:
//   1. the stored path (measurement.film.path),
//   2. a file of the same name beside the .tavo file,
//   3. any file in the stored path's folder, then in the .tavo file's folder (a renamed film).
// Only local regular files are looked at. EInOutError "Der Film „…“ passt nicht zu dieser
// Messung" when a file of the film's name was found but none matches, and one naming the film
// when there is none at all.
QString locateFilm(const MeasurementSnapshot& measurement, const QString& tavoFilePath);

} // namespace tavo
