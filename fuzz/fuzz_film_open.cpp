// Opening and stepping through a film made of arbitrary bytes. The first byte picks the file
// name's ending (some formats are guessed from it); the rest is the file. A film that opens must
// give pictures of its display size for the first 50 frames and for frames sought at places
// taken from the input; frames outside it and failures must be EMCIDeviceError with one of the
// film source's German texts. A crash, a hang (libFuzzer's -timeout) or a huge allocation
// (-malloc_limit_mb) fails.

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "film/FilmMessages.h"
#include "film/FilmSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>

using namespace tavo;

namespace {

const QSize kPanel(640, 480);

// New endings go last, so that the kept inputs keep theirs.
const char* const kEndings[] = {".mpeg", ".avi",  ".mp4", ".mkv", ".mpg",
                                ".mov",  ".m3u8", ".ts",  ".wmv", ".3gp"};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Every failure must carry one of the film source's own German texts, never a text of FFmpeg.
void checkMessage(const EMCIDeviceError& e, const QString& path) {
    namespace m = filmmessages;
    static const QStringList fixed = {
        m::fileNotFound(),       m::notAFile(), m::fileNotReadable(), m::fileEmpty(),
        m::formatNotSupported(), m::noVideo(),  m::noPictures(),      m::codecNotSupported(),
        m::pictureTooLarge(),    m::tooSlow(),  m::outOfMemory()};
    static const QRegularExpression indexed(QRegularExpression::anchoredPattern(
        QStringLiteral("Bild -?[0-9]+ des Films lässt sich nicht lesen\\.|Das Bild -?[0-9]+ gibt "
                       "es in diesem Film nicht\\.")));
    FUZZ_CHECK(fixed.contains(e.message()) || indexed.match(e.message()).hasMatch(),
               qPrintable(QStringLiteral("unbekannte Fehlermeldung: ") + e.message()), path);
}

void checkPicture(FilmSource& film, int index, const QString& path) {
    try {
        const QImage picture = film.frame(index);
        FUZZ_CHECK(picture.size() == film.displaySize(), "Bild hat nicht die Anzeigegröße", path);
    } catch (const EMCIDeviceError& e) {
        checkMessage(e, path); // a damaged picture
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QString path = folder().filePath(QStringLiteral("film") +
                                           QLatin1String(kEndings[data[0] % std::size(kEndings)]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }

    std::unique_ptr<FilmSource> film;
    try {
        film = FilmSource::open(path, kPanel);
    } catch (const EMCIDeviceError& e) {
        checkMessage(e, path);
        QFile::remove(path);
        return 0;
    }
    film->setCacheBudget(qint64(16) << 20);
    const int count = film->frameCount();
    const QSize shown = film->displaySize();
    FUZZ_CHECK(count >= 1, "geöffneter Film ohne Bilder", path);
    FUZZ_CHECK(!shown.isEmpty() && shown.width() <= kPanel.width() &&
                   shown.height() <= kPanel.height(),
               "Anzeigegröße leer oder größer als die Fläche", path);

    for (int i = 0; i < std::min(count, 50); ++i) {
        checkPicture(*film, i, path);
    }
    // Seeks to places the input names: back and forth, and just outside the film.
    for (size_t i = 1; i + 1 < size && i < 16; i += 2) {
        const int wanted = (data[i] | data[i + 1] << 8) % (count + 2) - 1;
        if (wanted < 0 || wanted >= count) {
            bool refused = false;
            try {
                film->frame(wanted);
            } catch (const EMCIDeviceError& e) {
                checkMessage(e, path);
                refused = true;
            }
            FUZZ_CHECK(refused, "ein Bild außerhalb des Films wurde geliefert", path);
        } else {
            checkPicture(*film, wanted, path);
        }
    }
    film.reset();
    QFile::remove(path);
    return 0;
}
