// The measurement file's reader on arbitrary bytes: it either refuses them with its error or
// gives a measurement that is written and read again unchanged, whose film path is a local one
// and whose picture numbers lie in range.

#include "FuzzSupport.h"

#include "core/Errors.h"
#include "data/MeasurementFile.h"

using namespace tavo;

namespace {

const QString tavoPath = QStringLiteral("/fuzz/Messung/messung.tavo");

bool localFilmPath(const QString& path) {
    if (path.isEmpty())
        return true;
    for (const char* system : {"/dev", "/proc", "/sys"}) {
        const QString folder = QLatin1String(system);
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return false;
    }
    return path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1String("/../")) &&
           !path.contains(QLatin1String("://"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    MeasurementSnapshot m;
    try {
        m = parseMeasurementFile(bytes, tavoPath);
    } catch (const EInOutError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "a refusal says why", QString::fromUtf8(bytes));
        return 0;
    }
    FUZZ_CHECK(localFilmPath(m.film.path), "the film path is a local file's", m.film.path);
    FUZZ_CHECK(m.position >= 0 && m.position <= MeasurementFileMaxFrame, "the position in range",
               QString::number(m.position));
    for (const RecordedPoint& p : m.points)
        FUZZ_CHECK(p.frame >= 0 && p.frame <= MeasurementFileMaxFrame, "picture numbers in range",
                   QString::number(p.frame));

    const QByteArray written = measurementFileText(m, tavoPath);
    QByteArray again;
    try {
        again = measurementFileText(parseMeasurementFile(written, tavoPath), tavoPath);
    } catch (const EInOutError& e) {
        fuzz::fail("an accepted measurement is accepted again once written", e.message());
    }
    FUZZ_CHECK(again == written, "written, read and written again byte for byte",
               QString::fromUtf8(written));
    return 0;
}
