/*
 * Recognises a film by its size and the hash of its first bytes, and finds it again after it was
 * moved or renamed. filmReferenceOf takes these marks, and locateFilm compares files with them
 * through check, first under the stored name and then across the folders with searchFolder. Both
 * sides hash FilmHashedBytes from the start, so references already stored in files stop matching
 * longer films if that constant changes. Nothing is kept between calls.
 */
#include "data/FilmLookup.h"

#include "core/Errors.h"
#include "data/LocalFileRead.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace tavo {

namespace {

// A folder with more entries than this is not searched further for a renamed film.
constexpr int MaxEntriesSearched = 10000;

QString hashOf(const QByteArray& start) {
    return QString::fromLatin1(QCryptographicHash::hash(start, QCryptographicHash::Sha256).toHex());
}

enum class Candidate { Absent, Other, Match };

// Absent and Other are kept apart for the final message of locateFilm: a file that exists but
// cannot be read counts as Other, a folder or device under the film's name as Absent.
Candidate check(const QString& path, const FilmReference& film) {
    const LocalFileRead read = readLocalFileStart(path, FilmHashedBytes);
    if (read.status == LocalFileRead::Missing || read.status == LocalFileRead::NotRegular)
        return Candidate::Absent;
    // The size is compared before the digest is computed, so a file of another length costs no
    // hashing.
    if (read.status != LocalFileRead::Ok || read.size != film.size ||
        hashOf(read.bytes) != film.hash)
        return Candidate::Other;
    return Candidate::Match;
}

// A file in `folder` other than those already tried, with the film's size and hash.
QString searchFolder(const QString& folder, const FilmReference& film, const QStringList& tried) {
    // Sorting by name settles which of several identical copies is returned: the first by name.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    int looked = 0;
    for (const QFileInfo& entry : entries) {
        // Skipped entries count as well: entry 10000 is still looked at, entry 10001 ends the
        // search.
        if (++looked > MaxEntriesSearched)
            break;
        const QString path = entry.absoluteFilePath();
        // The size comes from the folder entry, so files of another length are not opened.
        if (entry.size() != film.size || tried.contains(path))
            continue;
        if (check(path, film) == Candidate::Match)
            return path;
    }
    return QString();
}

} // namespace

QString filmHashOf(const QString& filmPath) {
    const LocalFileRead read = readLocalFileStart(filmPath, FilmHashedBytes);
    if (read.status != LocalFileRead::Ok)
        throw EInOutError(QCoreApplication::translate("tavo::MeasurementFile",
                                                      "Der Film „%1“ kann nicht gelesen werden")
                              .arg(filmPath));
    return hashOf(read.bytes);
}

FilmReference filmReferenceOf(const QString& filmPath) {
    // Made absolute first, so the reference does not depend on the current folder later.
    const QString absolute = QDir::cleanPath(QFileInfo(filmPath).absoluteFilePath());
    const LocalFileRead read = readLocalFileStart(absolute, FilmHashedBytes);
    if (read.status != LocalFileRead::Ok)
        throw EInOutError(QCoreApplication::translate("tavo::MeasurementFile",
                                                      "Der Film „%1“ kann nicht gelesen werden")
                              .arg(filmPath));
    return FilmReference{absolute, read.size, hashOf(read.bytes)};
}

QString locateFilm(const MeasurementSnapshot& measurement, const QString& tavoFilePath) {
    const FilmReference& film = measurement.film;
    if (film.path.isEmpty())
        throw EInOutError(QCoreApplication::translate("tavo::MeasurementFile",
                                                      "Diese Messung nennt keinen Film"));
    const QString tavoFolder = QFileInfo(tavoFilePath).absolutePath();
    // A relative film.path is taken from the .tavo file's folder, an absolute one stays as it is:
    // "clips/a.mp4" for "/m/run.tavo" gives "/m/clips/a.mp4".
    const QFileInfo stored(QDir(tavoFolder).absoluteFilePath(film.path));
    const QString name = stored.fileName();

    // Cleaned because searchFolder compares these texts with the paths of its entries to skip
    // them.
    const QStringList sameName = {QDir::cleanPath(stored.absoluteFilePath()),
                                  QDir::cleanPath(QDir(tavoFolder).absoluteFilePath(name))};
    bool otherFound = false;
    for (const QString& path : sameName) {
        const Candidate c = check(path, film);
        if (c == Candidate::Match)
            return path;
        otherFound = otherFound || c == Candidate::Other;
    }
    // The stored folder comes first; when the film was kept beside the .tavo file both are the
    // same and one search is enough.
    QStringList folders = {stored.absolutePath(), tavoFolder};
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        const QString found = searchFolder(folder, film, sameName);
        if (!found.isEmpty())
            return found;
    }
    if (otherFound)
        throw EInOutError(
            QCoreApplication::translate("tavo::MeasurementFile",
                                        "Der Film „%1“ passt nicht zu dieser Messung: Größe oder "
                                        "Inhalt sind anders als beim Speichern")
                .arg(name));
    throw EInOutError(
        QCoreApplication::translate("tavo::MeasurementFile",
                                    "Der Film „%1“ dieser Messung wurde weder unter „%2“ noch "
                                    "neben der Messung gefunden")
            .arg(name, stored.absolutePath()));
}

} // namespace tavo
