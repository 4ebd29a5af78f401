/*
 * Checks that a measurement survives being written to a file and read back, that damaged or
 * foreign files are refused with a message naming the cause, and that the film belonging to a
 * measurement is found again. Hand-built snapshots go through measurementFileText or
 * writeMeasurementFile and return through parseMeasurementFile or readMeasurementFile, where
 * compareSnapshots checks them field by field. Refusal rows alter the JSON of one valid snapshot
 * and look for part of the EInOutError message. The film tests work with real files in a temporary
 * folder and call locateFilm. Two further tests feed in texts of schema 1 and 2. Several tests
 * pick snapshots by index, so their order matters.
 */
#include "core/Errors.h"
#include "core/MeasurementSession.h"
#include "data/CsvExport.h"
#include "data/MeasurementFile.h"
#include "data/MeasurementTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;

namespace {

// A click on a whole pixel is stored as the pixel's centre: pixel (91, 203) becomes the place
// (91.5, 203.5). Tracking, confidence and confirmation keep their defaults, and callers that need
// them set them afterwards.
RecordedPoint press(int32_t frame, QPoint pixel, long double t, long double x, long double y,
                    QChar separator, int decimals) {
    RecordedPoint p;
    p.frame = frame;
    p.place = QPointF(pixel.x() + 0.5, pixel.y() + 0.5);
    p.t = t;
    p.x = x;
    p.y = y;
    p.decimalSeparator = separator;
    p.timeDecimals = decimals;
    return p;
}

// A mark that has been set. A default CalibrationMark stands for one not set, as the edge-value
// snapshot uses for its x axis.
CalibrationMark mark(QPointF place) {
    return CalibrationMark{true, place};
}

// A finished calibration without points, the base for the other snapshots. The y axis mark puts x
// = 0 at pixel 12 and the x axis mark puts y = 0 at pixel 240. The two scale marks lie 300 pixels
// apart for 1000 mm, which gives about 3.33 mm per pixel. The numbers must stay in step, because
// the points are computed from them.
MeasurementSnapshot recording(const QString& filmPath) {
    MeasurementSnapshot m;
    m.film = FilmReference{filmPath, 1234567, QString(64, QLatin1Char('a'))};
    m.clickMode = cmRecord;
    m.xAxis = mark({0.5, 240.5});
    m.yAxis = mark({12.5, 0.5});
    m.scaleMin = mark({20.5, 300.5});
    m.scaleMax = mark({320.5, 300.5});
    m.t0Done = true;
    m.t0Frame = 3;
    m.fpsText = QStringLiteral("25");
    m.distanceText = QStringLiteral("1000");
    m.fps = 25;
    m.rate = Fraction{25, 1};
    m.mmPerUnit = 1000.0f / 300.0f;
    m.timeDecimals = 2;
    m.recordingActive = true;
    m.page = 2;
    m.position = 9;
    return m;
}

// Every kind of point and setting, each named.
std::vector<std::pair<QString, MeasurementSnapshot>> snapshots(const QString& folder) {
    // Tests address these entries by position: refusedTexts_data takes index 2 and
    // secondVersionOpensWithoutAPivot takes index 3. New entries therefore belong at the end. The
    // order does not depend on `folder`, so an index found with one folder is valid for another.
    std::vector<std::pair<QString, MeasurementSnapshot>> all;
    const QString film = folder + QStringLiteral("/wurf.mpeg");

    MeasurementSnapshot empty;
    empty.film = FilmReference{film, 0, QString()};
    all.emplace_back(QStringLiteral("nothing measured yet"), empty);

    MeasurementSnapshot started = recording(film);
    all.emplace_back(QStringLiteral("empty recording"), started);

    // The first point of this entry is the one withPointValue edits. For f = 3 the pixel is (91,
    // 203), so t = 0, x = (91 - 12) * 3.333 = 263.33 and y = (240 - 203) * 3.333 = 123.33. The
    // refusal rows about edited texts rely on t being zero and x not being zero.
    MeasurementSnapshot presses = recording(film);
    for (int32_t f = 3; f < 9; ++f) {
        const QPoint pixel(40 + 17 * f, 230 - 9 * f);
        presses.points.push_back(
            press(f, pixel, (f - 3) / 25.0L, (pixel.x() - 12) * (long double)presses.mmPerUnit,
                  (240 - pixel.y()) * (long double)presses.mmPerUnit, QLatin1Char(','), 2));
    }
    all.emplace_back(QStringLiteral("plain presses, comma"), presses);

    // The path holds "..", a colon, a space and an umlaut, to test how paths are stored. Reading
    // gives back the cleaned form, which is why compareSnapshots cleans the expected path.
    MeasurementSnapshot tracked = recording(folder + QStringLiteral("/../Filme/clip:1 Wurf ä.mp4"));
    tracked.axisAngleDegrees = 12.5L;
    tracked.turnPoint = QPointF(700.25, 120.125);
    tracked.pivot = QPointF(320.5, -40.375);
    // This mode is newer than schema 2. The test for that version has to set an older mode before
    // its text is accepted.
    tracked.clickMode = cmPivot;
    tracked.pixelAspect = 4.0 / 3.0;
    for (int32_t f = 0; f < 4; ++f) {
        RecordedPoint p = press(f, {100 + f, 50 + f}, f / 25.0L, 0, 0, QLatin1Char('.'), 2);
        // Thirds and multiples of 0.7 have no finite binary form, so these places use the full
        // precision of a double, and a writer that rounds to a few decimals would be noticed.
        p.place = QPointF(150.3671875 + f / 3.0, 75.1 - f * 0.7);
        // Turns the place by the axis angle of 12.5 degrees and then scales it to millimetres. The
        // sums run in long double, so x and y carry more digits than a double can hold where long
        // double is the wider type.
        const long double a = tracked.axisAngleDegrees * 3.14159265358979323846264338L / 180;
        p.x = (p.place.x() * std::cos(a) + p.place.y() * std::sin(a)) * tracked.mmPerUnit;
        p.y = (p.place.y() * std::cos(a) - p.place.x() * std::sin(a)) * tracked.mmPerUnit;
        // Points 1 and 3 are tracked, with confidences of about 0.69 and 0.87, and only point 1 is
        // confirmed. Points 0 and 2 have no confidence at all, so both states of the optional
        // value pass through the file.
        p.tracked = f % 2 == 1;
        if (p.tracked)
            p.confidence = 0.6 + f / 11.0;
        p.confirmed = f == 1;
        tracked.points.push_back(p);
    }
    all.emplace_back(QStringLiteral("tracked sub-pixel places, turned axes, point"), tracked);

    // The whole number 30 stands beside the exact rate 30000/1001, and both must survive
    // separately. Time counts from frame 10, so frame 0 lies at -10 * 1001 / 30000 = -0.3337 s,
    // and the points at frames 0, 3, 6 and 9 have negative times.
    MeasurementSnapshot ntsc = recording(film);
    ntsc.fpsText = ntsc.offeredFpsText = QStringLiteral("29,97");
    ntsc.fps = 30;
    ntsc.rate = Fraction{30000, 1001};
    ntsc.timeDecimals = 4;
    ntsc.t0Frame = 10;
    for (int32_t f = 0; f < 20; f += 3)
        ntsc.points.push_back(press(f, {f, -f}, (f - 10) * 1001.0L / 30000.0L, -f / 7.0L,
                                    f * 1e6L / 3, QLatin1Char(','), 4));
    all.emplace_back(QStringLiteral("decimal rate, 4 decimals, negative times"), ntsc);

    // Values at the ends of what the reader accepts. Several rows in refusedTexts_data go just
    // past them, so a changed limit has to be followed in both places.
    MeasurementSnapshot edges = recording(film);
    edges.t0Done = false;
    // No zero frame chosen. This is the lowest value accepted here; the row "t0 before -1" shows
    // that -2 is refused.
    edges.t0Frame = -1;
    edges.xAxis = CalibrationMark{};
    edges.scaleMax = mark({-4.5, 999999.5});
    // The smallest positive float, a subnormal number. It would turn into zero if it passed
    // through a short decimal text.
    edges.mmPerUnit = FLT_TRUE_MIN;
    edges.fps = -7;
    // Numerator and denominator at the magnitude 2^63 - 1, the largest that a signed 64-bit number
    // holds on both sides of zero.
    edges.rate = Fraction{-9223372036854775807LL, 9223372036854775807LL};
    edges.fpsText = QStringLiteral("$1F");
    edges.distanceText = QStringLiteral(" 1e3 \"x\" \\ ");
    edges.recordingActive = false;
    edges.page = 1;
    edges.position = 1000000;
    // Negative zero, the smallest positive and the largest negative long double. The six time
    // decimals are the upper end, since seven are refused.
    edges.points.push_back(press(0, {0, 0}, -0.0L, LDBL_TRUE_MIN, -LDBL_MAX, QChar(0x066b), 6));
    // Frame 1000000 is still accepted, while the row "enormous picture" has 1000001 refused.
    edges.points.push_back(press(1000000, {1, 1}, 1e300L, -1e-300L, 0.005L, QLatin1Char('.'), 3));
    all.emplace_back(QStringLiteral("edge values, Arabic separator"), edges);
    return all;
}

// Zero and negative zero compare equal, so the sign is checked as well; otherwise a lost minus on
// -0.0 would pass. Comparing memory instead would not do, because a long double can contain
// padding bytes with arbitrary content. A NaN equals nothing and so counts as different.
bool sameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// A failed QCOMPARE marks the test as failed but returns only from this helper, so the caller goes
// on with its next check.
void compareMarks(const CalibrationMark& a, const CalibrationMark& b) {
    QCOMPARE(a.done, b.done);
    QCOMPARE(a.place.x(), b.place.x());
    QCOMPARE(a.place.y(), b.place.y());
}

// `a` is the snapshot that was read and `b` the expected one. The order matters, because only the
// path of `b` is cleaned: the reader has to deliver a clean path by itself.
void compareSnapshots(const MeasurementSnapshot& a, const MeasurementSnapshot& b) {
    QCOMPARE(a.film.path, QDir::cleanPath(b.film.path));
    QCOMPARE(a.film.size, b.film.size);
    QCOMPARE(a.film.hash, b.film.hash);
    QCOMPARE(a.clickMode, b.clickMode);
    compareMarks(a.xAxis, b.xAxis);
    compareMarks(a.yAxis, b.yAxis);
    compareMarks(a.scaleMin, b.scaleMin);
    compareMarks(a.scaleMax, b.scaleMax);
    QCOMPARE(a.t0Done, b.t0Done);
    QCOMPARE(a.t0Frame, b.t0Frame);
    // Long double values go through sameBits, since QCOMPARE allows a small tolerance when it
    // compares floating-point numbers.
    QVERIFY(sameBits(a.axisAngleDegrees, b.axisAngleDegrees));
    QCOMPARE(a.turnPoint, b.turnPoint);
    QCOMPARE(a.pivot, b.pivot);
    QCOMPARE(a.pixelAspect, b.pixelAspect);
    QCOMPARE(a.fpsText, b.fpsText);
    QCOMPARE(a.offeredFpsText, b.offeredFpsText);
    QCOMPARE(a.distanceText, b.distanceText);
    QCOMPARE(a.fps, b.fps);
    QCOMPARE(a.rate.num, b.rate.num);
    QCOMPARE(a.rate.den, b.rate.den);
    QCOMPARE(a.mmPerUnit, b.mmPerUnit);
    QCOMPARE(a.timeDecimals, b.timeDecimals);
    QCOMPARE(a.recordingActive, b.recordingActive);
    QCOMPARE(a.page, b.page);
    QCOMPARE(a.position, b.position);
    // This has to come before the loop. With different sizes QCOMPARE returns here, and
    // b.points[i] is not read past its end.
    QCOMPARE(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        const RecordedPoint& p = a.points[i];
        const RecordedPoint& q = b.points[i];
        QCOMPARE(p.frame, q.frame);
        QCOMPARE(p.place.x(), q.place.x());
        QCOMPARE(p.place.y(), q.place.y());
        // The index is passed as the message, so a failure tells which point differs.
        QVERIFY2(sameBits(p.t, q.t), qPrintable(QString::number(i)));
        QVERIFY2(sameBits(p.x, q.x), qPrintable(QString::number(i)));
        QVERIFY2(sameBits(p.y, q.y), qPrintable(QString::number(i)));
        QCOMPARE(p.decimalSeparator, q.decimalSeparator);
        QCOMPARE(p.timeDecimals, q.timeDecimals);
        QCOMPARE(p.tracked, q.tracked);
        // Checked before the values are read, because dereferencing an empty optional is
        // undefined. After this line, a confidence in `p` means there is one in `q` too.
        QCOMPARE(p.confidence.has_value(), q.confidence.has_value());
        if (p.confidence)
            QVERIFY(sameBits(*p.confidence, *q.confidence));
        QCOMPARE(p.confirmed, q.confirmed);
    }
}

// Both export forms of the same points joined into one text, so that a single comparison shows
// whether a reread recording exports exactly like the original.
QByteArray exportsOf(const std::vector<RecordedPoint>& points) {
    MeasurementSession session;
    session.startRecording();
    for (const RecordedPoint& p : points)
        session.appendPoint(p);
    return ExportText(session, ExportForm::Spreadsheet) + ExportText(session, ExportForm::GeoGebra);
}

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here
// instead of an error. Later lookups then yield empty values and the comparison fails there.
QJsonObject jsonOf(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

QByteArray textOf(const QJsonObject& root) {
    return QJsonDocument(root).toJson();
}

// Returns a reference to `holder`, not into `parent`, because Qt hands out JSON values as copies.
// Changes reach the parent only when the caller writes the object back, as withValue does. A
// missing key gives an empty object.
QJsonObject& child(QJsonObject& parent, const QString& key, QJsonObject& holder) {
    holder = parent.value(key).toObject();
    return holder;
}

// `valid` with one value of its first point replaced.
QByteArray withPointValue(const QByteArray& valid, const QString& key, const QJsonValue& v) {
    // Each level is a copy, so the path down from root to recording, points and the first point is
    // walked back in reverse, storing each changed copy in the one above. Leaving out one of these
    // assignments would silently return the valid text unchanged. The text needs at least one
    // point.
    QJsonObject root = jsonOf(valid);
    QJsonObject recording = root.value(QStringLiteral("recording")).toObject();
    QJsonArray points = recording.value(QStringLiteral("points")).toArray();
    QJsonObject first = points[0].toObject();
    first[key] = v;
    points[0] = first;
    recording[QStringLiteral("points")] = points;
    root[QStringLiteral("recording")] = recording;
    return textOf(root);
}

// `valid` with a value of the section `section` ("" for the top) replaced.
QByteArray withValue(const QByteArray& valid, const QString& section, const QString& key,
                     const QJsonValue& v) {
    QJsonObject root = jsonOf(valid);
    // An undefined value means that the key is removed, not set to null. This is how the rows for
    // missing fields are made, at the top level here and inside a section below.
    if (section.isEmpty()) {
        if (v.isUndefined())
            root.remove(key);
        else
            root[key] = v;
        return textOf(root);
    }
    QJsonObject holder;
    QJsonObject& inner = child(root, section, holder);
    if (v.isUndefined())
        inner.remove(key);
    else
        inner[key] = v;
    // Without writing the section back, the change would stay in `holder` and be lost.
    root[section] = inner;
    return textOf(root);
}

// Turns the outcome into a text: the message of the EInOutError, or a fixed marker when nothing
// was thrown. The marker contains none of the expected messages, so an accepted input fails the
// test and shows up in its output. Other exceptions are not caught and reach the test framework.
QString refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInOutError& e) {
        return e.message();
    }
    return QStringLiteral("<angenommen>");
}

// Creates the folders above the file first, so tests may name nested paths directly. An existing
// file is replaced.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A film's bytes: more than the hashed first MiB, different for every `seed`.
QByteArray filmBytes(char seed) {
    // The length is the same for every seed, so films of different seeds can only be told apart by
    // content. The 4096 bytes past the hashed part leave room for a change that the hash does not
    // see.
    QByteArray bytes(FilmHashedBytes + 4096, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

} // namespace

// Qt Test calls each private slot as a test and runs the slot with the suffix _data first to fill
// its table. The names must match exactly, or a test finds no rows to fetch.
class TestMeasurementFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripGivesBackEveryBit_data();
    void roundTripGivesBackEveryBit();
    void filmPathIsStoredRelative_data();
    void filmPathIsStoredRelative();
    void refusedTexts_data();
    void refusedTexts();
    void refusedFiles_data();
    void refusedFiles();
    void movedFilmIsFound_data();
    void movedFilmIsFound();
    void measurementMovedWithItsFilm();
    void firstVersionOpens_data();
    void firstVersionOpens();
    void secondVersionOpensWithoutAPivot();
};

// Only names and indexes go into the table. The folder here is a placeholder, since the test
// builds the snapshots anew for its own temporary folder.
void TestMeasurementFile::roundTripGivesBackEveryBit_data() {
    QTest::addColumn<int>("index");
    int i = 0;
    for (const auto& [name, snapshot] : snapshots(QStringLiteral("/m")))
        QTest::newRow(qPrintable(name)) << i++;
}

void TestMeasurementFile::roundTripGivesBackEveryBit() {
    QFETCH(int, index);
    QTemporaryDir dir;
    // Built with the real folder, so the film path lies beside the measurement file, or for the
    // tracked snapshot in a neighbouring folder.
    const MeasurementSnapshot before = snapshots(dir.path())[size_t(index)].second;
    const QString path = dir.filePath(QStringLiteral("messung.tavo"));
    writeMeasurementFile(before, path);
    const MeasurementSnapshot after = readMeasurementFile(path);
    compareSnapshots(after, before);
    // Compares what a user would see in the exports, in addition to the stored fields.
    QCOMPARE(exportsOf(after.points), exportsOf(before.points));
    // What was read is written again byte for byte.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The path has to be the one used for writing, because the film is stored relative to it. With
    // another folder the texts would differ even for equal measurements.
    QCOMPARE(measurementFileText(after, path), file.readAll());
}

void TestMeasurementFile::filmPathIsStoredRelative_data() {
    QTest::addColumn<QString>("film");
    QTest::addColumn<QString>("stored");
    QTest::newRow("beside") << "/a/b/wurf.mpeg"
                            << "wurf.mpeg";
    QTest::newRow("below") << "/a/b/Filme/wurf.mpeg"
                           << "Filme/wurf.mpeg";
    QTest::newRow("elsewhere") << "/a/Filme/wurf.mpeg"
                               << "../Filme/wurf.mpeg";
    // A relative path starting with "http:" could be read as a web address, which the reader
    // refuses. The leading "./" keeps it recognisable as a folder name.
    QTest::newRow("name like an address") << "/a/b/http:x/wurf.mpeg"
                                          << "./http:x/wurf.mpeg";
    // An empty path stays empty in both directions and is not turned into the measurement's own
    // folder.
    QTest::newRow("no film") << ""
                             << "";
}

void TestMeasurementFile::filmPathIsStoredRelative() {
    QFETCH(QString, film);
    QFETCH(QString, stored);
    MeasurementSnapshot m;
    m.film.path = film;
    // Nothing under /a/b has to exist: writing to text and parsing work on the paths alone.
    const QString tavo = QStringLiteral("/a/b/messung.tavo");
    const QByteArray text = measurementFileText(m, tavo);
    QCOMPARE(jsonOf(text)[QStringLiteral("film")][QStringLiteral("path")].toString(), stored);
    QCOMPARE(jsonOf(text)[QStringLiteral("format")].toString(), QStringLiteral("tavo-messung"));
    // Written as a plain number, so a new schema version makes this line fail until it is adapted.
    // The row "future version", which uses 4, has to move with it.
    QCOMPARE(jsonOf(text)[QStringLiteral("schema")].toInt(), 3);
    QCOMPARE(parseMeasurementFile(text, tavo).film.path, film);
}

void TestMeasurementFile::refusedTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTemporaryDir dir;
    // The snapshot with plain presses. The temporary folder only supplies a path and is gone
    // before the rows run, which does no harm because parsing a text does not open the film.
    const QByteArray valid =
        measurementFileText(snapshots(dir.path())[2].second, QStringLiteral("/m/messung.tavo"));
    const QString rec = QStringLiteral("recording");
    const QString cal = QStringLiteral("calibration");
    const QString film = QStringLiteral("film");
    const QString broken = QStringLiteral("beschädigt oder unvollständig");
    const QString notFile = QStringLiteral("keine Datei auf diesem Rechner");

    // Texts that do not parse as JSON at all share one message. The list further down does parse,
    // but is not an object with the expected format, and so gets a different one.
    QTest::newRow("empty") << QByteArray() << broken;
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << broken;
    QTest::newRow("cut before its last brace") << valid.left(valid.lastIndexOf('}')) << broken;
    QTest::newRow("not JSON") << QByteArray("t/s;x/mm;y/mm\r\n") << broken;
    QTest::newRow("a list") << QByteArray("[1, 2]") << "keine Tavo-Messung";
    QTest::newRow("other format") << withValue(valid, {}, QStringLiteral("format"),
                                               QStringLiteral("tavo"))
                                  << "keine Tavo-Messung";
    QTest::newRow("no format") << withValue(valid, {}, QStringLiteral("format"),
                                            QJsonValue::Undefined)
                               << "keine Tavo-Messung";
    // One above the current version. It gets its own message, so that the user learns the file is
    // newer rather than damaged.
    QTest::newRow("future version") << withValue(valid, {}, QStringLiteral("schema"), 4)
                                    << "Die Datei wurde mit einer neueren Tavo-Version gespeichert";
    QTest::newRow("version 0") << withValue(valid, {}, QStringLiteral("schema"), 0) << "„schema“";
    QTest::newRow("version as text")
        << withValue(valid, {}, QStringLiteral("schema"), "1") << "„schema“";
    QTest::newRow("page 3") << withValue(valid, {}, QStringLiteral("page"), 3)
                            << "„page“ liegt nicht";
    QTest::newRow("click mode 8") << withValue(valid, {}, QStringLiteral("clickMode"), 8)
                                  << "„clickMode“ liegt nicht";
    // Required in the current schema, although a file of version 2 may lack it, as
    // secondVersionOpensWithoutAPivot shows.
    QTest::newRow("pivot missing")
        << withValue(valid, cal, QStringLiteral("pivot"), QJsonValue::Undefined)
        << "„calibration.pivot“ fehlt";
    QTest::newRow("pivot a number")
        << withValue(valid, cal, QStringLiteral("pivot"), 3) << "„calibration.pivot“";
    // Numbers are stored as hexadecimal texts, which keep every bit. The message names the array
    // element at fault, not just the field.
    QTest::newRow("pivot not finite")
        << withValue(valid, cal, QStringLiteral("pivot"), QJsonArray{"inf", "0x0p+0"})
        << "„calibration.pivot[0]“";
    QTest::newRow("position huge") << withValue(valid, {}, QStringLiteral("position"), 1e12)
                                   << "„position“ ist keine Bildnummer";
    QTest::newRow("no calibration")
        << withValue(valid, {}, cal, QJsonValue::Undefined) << "„calibration“ fehlt";
    QTest::newRow("calibration a list")
        << withValue(valid, {}, cal, QJsonArray()) << "„calibration“ ist kein";
    QTest::newRow("t0 before -1") << withValue(valid, cal, QStringLiteral("t0Frame"), -2)
                                  << "„calibration.t0Frame“ ist keine Bildnummer";
    QTest::newRow("angle NaN") << withValue(valid, cal, QStringLiteral("axisAngleDegrees"), "nan")
                               << "„calibration.axisAngleDegrees“ ist keine endliche Zahl";
    QTest::newRow("done as number") << withValue(valid, cal, QStringLiteral("t0Done"), 1)
                                    << "„calibration.t0Done“ ist kein Wahrheitswert";
    QTest::newRow("rate over 0") << withValue(valid, rec, QStringLiteral("rate"), "25/0")
                                 << "„recording.rate“";
    QTest::newRow("rate beyond 64 bits")
        << withValue(valid, rec, QStringLiteral("rate"), "99999999999999999999/1")
        << "„recording.rate“";
    // The value is 1 + 2^-32. A float has 23 bits after the leading one, so it cannot hold this
    // number, and the reader refuses it instead of rounding.
    QTest::newRow("scale not a float")
        << withValue(valid, rec, QStringLiteral("mmPerUnit"), "0x1.00000001p+0")
        << "„recording.mmPerUnit“ ist keine Zahl einfacher Genauigkeit";
    QTest::newRow("scale infinite") << withValue(valid, rec, QStringLiteral("mmPerUnit"), "inf")
                                    << "„recording.mmPerUnit“ ist keine endliche Zahl";
    QTest::newRow("pixel aspect 0")
        << withValue(valid, cal, QStringLiteral("pixelAspect"), "0x0p+0")
        << "„calibration.pixelAspect“ ist nicht größer als 0";
    QTest::newRow("decimals 1") << withValue(valid, rec, QStringLiteral("timeDecimals"), 1)
                                << "„recording.timeDecimals“";
    QTest::newRow("points an object")
        << withValue(valid, rec, QStringLiteral("points"), QJsonObject())
        << "„recording.points“ ist keine Liste";
    // The loop runs up to and including the limit, which gives one entry too many. The entries are
    // bare zeros and not valid points, so the expected message about the count only appears if the
    // length is checked before the points are read.
    QJsonArray zeros;
    for (int i = 0; i <= MeasurementFileMaxPoints; ++i)
        zeros.append(0);
    const QByteArray many = withValue(valid, rec, QStringLiteral("points"), zeros);
    QTest::newRow("more than a million points") << many << "mehr als 1000000 Punkte";

    const QString p0 = QStringLiteral("„recording.points[0].");
    // Unlike t0Frame, where -1 is accepted, a point needs a real frame number.
    QTest::newRow("negative picture")
        << withPointValue(valid, QStringLiteral("frame"), -1) << p0 + "frame“ ist keine Bildnummer";
    QTest::newRow("enormous picture") << withPointValue(valid, QStringLiteral("frame"), 1000001)
                                      << p0 + "frame“ ist keine Bildnummer";
    QTest::newRow("picture as text") << withPointValue(valid, QStringLiteral("frame"), "5")
                                     << p0 + "frame“ ist keine Bildnummer";
    QTest::newRow("picture 2.5") << withPointValue(valid, QStringLiteral("frame"), 2.5)
                                 << p0 + "frame“ ist keine Bildnummer";
    QTest::newRow("t NaN") << withPointValue(valid, QStringLiteral("t"), "nan")
                           << p0 + "t“ ist keine endliche Zahl";
    QTest::newRow("x infinite") << withPointValue(valid, QStringLiteral("x"), "-inf")
                                << p0 + "x“ ist keine endliche Zahl";
    // A decimal text is refused even though it names a finite number, because only the hexadecimal
    // form is accepted.
    QTest::newRow("y in decimals")
        << withPointValue(valid, QStringLiteral("y"), "12.5") << p0 + "y“ ist keine endliche Zahl";
    QTest::newRow("t as a number")
        << withPointValue(valid, QStringLiteral("t"), 0.04) << p0 + "t“ ist kein Text";
    // 0x1p+40 is about 1.1 * 10^12, far beyond the limit of a million.
    QTest::newRow("place beyond a million")
        << withPointValue(valid, QStringLiteral("place"), QJsonArray{"0x1p+40", "0x0p+0"})
        << p0 + "place[0]“ liegt nicht";
    QTest::newRow("two-character separator")
        << withPointValue(valid, QStringLiteral("decimalSeparator"), ",,")
        << p0 + "decimalSeparator“";
    QTest::newRow("digit as separator")
        << withPointValue(valid, QStringLiteral("decimalSeparator"), "5")
        << p0 + "decimalSeparator“";
    QTest::newRow("decimals 7") << withPointValue(valid, QStringLiteral("timeDecimals"), 7)
                                << p0 + "timeDecimals“ liegt nicht";
    QTest::newRow("tracked as text") << withPointValue(valid, QStringLiteral("tracked"), "nein")
                                     << p0 + "tracked“ ist kein Wahrheitswert";
    // The tracker's confidence and the pupil's answer: optional, but of their kind when there.
    QTest::newRow("confidence as a decimal number")
        << withPointValue(valid, QStringLiteral("confidence"), 0.9)
        << p0 + "confidence“ ist kein Text";
    // 0x1.8p+0 is 1.5. A confidence may not exceed 1.
    QTest::newRow("confidence above 1")
        << withPointValue(valid, QStringLiteral("confidence"), "0x1.8p+0")
        << p0 + "confidence“ liegt nicht";
    QTest::newRow("confirmed as text") << withPointValue(valid, QStringLiteral("confirmed"), "ja")
                                       << p0 + "confirmed“ ist kein Wahrheitswert";
    // Each point also stores its row as texts, which must agree with its values. The first text,
    // 0,00, is right for t = 0, so the check gets as far as the second, where x = 263.33 does not
    // give 99,99.
    QTest::newRow("row text edited")
        << withPointValue(valid, QStringLiteral("texts"), QJsonArray{"0,00", "99,99", "0,00"})
        << p0 + "texts[1]“ ist „99,99“, die gespeicherten Werte ergeben aber";
    // The reverse case: x becomes 1048576 while its text still says 263,33.
    QTest::newRow("value edited under its text")
        << withPointValue(valid, QStringLiteral("x"), "0x1p+20") << p0 + "texts[1]“";
    // With a point as separator the time would read 0.00, so the first stored text, 0,00, already
    // disagrees.
    QTest::newRow("separator edited under its texts")
        << withPointValue(valid, QStringLiteral("decimalSeparator"), ".") << p0 + "texts[0]“";
    QTest::newRow("two texts") << withPointValue(valid, QStringLiteral("texts"),
                                                 QJsonArray{"0,00", "1,00"})
                               << p0 + "texts“ hat nicht 3 Einträge";

    QTest::newRow("web address") << withValue(valid, film, QStringLiteral("path"),
                                              "https://example.org/wurf.mp4")
                                 << notFile;
    QTest::newRow("file address") << withValue(valid, film, QStringLiteral("path"),
                                               "file:///tmp/wurf.mp4")
                                  << notFile;
    QTest::newRow("other scheme") << withValue(valid, film, QStringLiteral("path"),
                                               "smb:server/wurf.mp4")
                                  << notFile;
    QTest::newRow("device") << withValue(valid, film, QStringLiteral("path"), "/dev/video0")
                            << notFile;
    // From the folder /m one step up is the root, and further steps stay there, so the path ends
    // at /dev/zero. The check must therefore look at the resolved path, not at the text as stored.
    QTest::newRow("device reached upwards")
        << withValue(valid, film, QStringLiteral("path"), "../../../../dev/zero") << notFile;
    QTest::newRow("process file") << withValue(valid, film, QStringLiteral("path"),
                                               "/proc/self/fd/0")
                                  << notFile;
    QTest::newRow("kernel file") << withValue(valid, film, QStringLiteral("path"),
                                              "/sys/kernel/notes")
                                 << notFile;
    QTest::newRow("line break in path")
        << withValue(valid, film, QStringLiteral("path"), "a\nb.mp4") << notFile;
    QTest::newRow("path a number")
        << withValue(valid, film, QStringLiteral("path"), 7) << "„film.path“ ist kein Text";
    QTest::newRow("negative size")
        << withValue(valid, film, QStringLiteral("size"), -1) << "„film.size“ liegt nicht";
    QTest::newRow("hash not hex") << withValue(valid, film, QStringLiteral("sha256FirstMiB"), "xyz")
                                  << "„film.sha256FirstMiB“";
}

void TestMeasurementFile::refusedTexts() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const QString got =
        refusal([&] { parseMeasurementFile(text, QStringLiteral("/m/messung.tavo")); });
    // Only a part of the message is compared, so its remaining wording can change without touching
    // the table.
    QVERIFY2(got.contains(message), qPrintable(got));
}

void TestMeasurementFile::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "Die Messung „messung.tavo“ wurde nicht gefunden";
    QTest::newRow("a folder") << "folder"
                              << "„messung.tavo“ ist keine Datei";
    QTest::newRow("a pipe, never blocking") << "pipe"
                                            << "„messung.tavo“ ist keine Datei";
    QTest::newRow("over 64 MiB") << "huge"
                                 << "größer als 64 MiB";
    QTest::newRow("a device") << "device"
                              << "„null“ ist keine Datei";
}

// The kind "missing" has no branch below: the path is simply never created.
void TestMeasurementFile::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("messung.tavo"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("pipe")) {
        // Opening a pipe for reading waits until someone opens it for writing. A reader that
        // opened the file before checking its type would hang here instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("huge")) {
        // A valid measurement that a long blank tail takes over the limit.
        QByteArray text = measurementFileText(MeasurementSnapshot(), path);
        // The content is valid on its own, so the size is the only reason for a refusal. resize
        // then stretches the file to one byte over the limit without writing that much data.
        writeBytes(path, text);
        QFile file(path);
        QVERIFY(file.resize(MeasurementFileMaxBytes + 1));
    } else if (kind == QLatin1String("device")) {
        // Replaces the path in the temporary folder, which is why the expected message names
        // "null" and not "messung.tavo".
        path = QStringLiteral("/dev/null");
    }
    const QString got = refusal([&] { readMeasurementFile(path); });
    QVERIFY2(got.contains(message), qPrintable(got));
}

// The rows show the order of the search: the stored place, then the measurement's folder, with
// renamed files recognised by their content. A file of the right name with the wrong content gives
// "passt nicht", and no usable file of that name gives "wurde weder".
void TestMeasurementFile::movedFilmIsFound_data() {
    QTest::addColumn<QStringList>("files"); // relative path, then "right" or "other"
    QTest::addColumn<QString>("found");     // relative path, or the refusal's text
    auto row = [](const char* name, QStringList files, QString found) {
        QTest::newRow(name) << files << found;
    };
    row("where it was", {"Filme/wurf.mpeg", "right"}, "Filme/wurf.mpeg");
    row("beside the measurement", {"Messung/wurf.mpeg", "right"}, "Messung/wurf.mpeg");
    row("renamed in its folder", {"Filme/wurf-kopie.mpeg", "right"}, "Filme/wurf-kopie.mpeg");
    row("renamed beside the measurement", {"Messung/a.mpeg", "right"}, "Messung/a.mpeg");
    // Only the first MiB is hashed and the size is unchanged, so the film still counts as the
    // right one.
    row("changed after its first MiB", {"Filme/wurf.mpeg", "tail"}, "Filme/wurf.mpeg");
    row("wrong film in its place, right one beside",
        {"Filme/wurf.mpeg", "other", "Messung/wurf.mpeg", "right"}, "Messung/wurf.mpeg");
    row("wrong film of its name", {"Filme/wurf.mpeg", "other"},
        "Der Film „wurf.mpeg“ passt nicht zu dieser Messung");
    // One byte shorter but with the same first MiB, so only the stored size gives it away.
    row("wrong film beside", {"Messung/wurf.mpeg", "shorter"},
        "Der Film „wurf.mpeg“ passt nicht zu dieser Messung");
    row("gone", {"Filme/anderes.mpeg", "other"}, "„wurf.mpeg“ dieser Messung wurde weder");
    row("a pipe of its name", {"Filme/wurf.mpeg", "pipe"},
        "„wurf.mpeg“ dieser Messung wurde weder");
}

void TestMeasurementFile::movedFilmIsFound() {
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("Filme/wurf.mpeg"));
    const QString tavo = dir.filePath(QStringLiteral("Messung/messung.tavo"));
    // The film has to exist while its size and hash are taken. It is removed again below, and its
    // folder stays, so that each row can lay out its own files there.
    writeBytes(film, filmBytes(1));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Messung"))));
    MeasurementSnapshot m;
    m.film = filmReferenceOf(film);
    QCOMPARE(m.film.path, film);
    QCOMPARE(m.film.size, filmBytes(1).size());
    writeMeasurementFile(m, tavo);
    QVERIFY(QFile::remove(film));

    // The list is read in pairs of path and kind.
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        const QString path = dir.filePath(files[i]);
        const QString& kind = files[i + 1];
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // A pipe must not reach writeBytes, since opening it for writing would wait for a
            // reader.
            continue;
        }
        // Only "other" starts from a different seed. "right", "tail" and "shorter" begin as the
        // original film, and the last two are then altered.
        QByteArray bytes = filmBytes(kind == QLatin1String("other") ? 2 : 1);
        if (kind == QLatin1String("tail"))
            bytes[bytes.size() - 1] = 'x';
        if (kind == QLatin1String("shorter"))
            bytes.chop(1);
        writeBytes(path, bytes);
    }
    // Kept outside the try block, so that a failure to read the measurement is not mistaken for a
    // refusal by locateFilm.
    const MeasurementSnapshot read = readMeasurementFile(tavo);
    QString got;
    try {
        // A found path and a refusal end up in the same string, which lets one column of the table
        // describe both outcomes.
        got = QDir(dir.path()).relativeFilePath(locateFilm(read, tavo));
    } catch (const EInOutError& e) {
        got = e.message();
    }
    QVERIFY2(got.contains(found), qPrintable(got));
}

// A file of the first version, as Tavo wrote it: the panel pixels at the scale the film was shown
// at then, the places in film pixels, the scale per panel pixel and per film pixel.
static QByteArray firstVersionText(const char* filmScale) {
    // `filmScale` is pasted in as JSON, so it must be a complete value such as a list of two
    // texts. With scale 2, panel pixel 10 has its centre at (10 + 0.5) * 2 = 21, the place stored
    // as 0x1.5p+4.
    return QByteArray(R"({
 "format": "tavo-messung", "schema": 1,
 "film": {"path": "wurf.mpeg", "size": 0, "sha256FirstMiB": ""},
 "filmScale": )") +
           filmScale + R"(,
 "clickMode": 5, "page": 2, "position": 4,
 "calibration": {
  "xAxis": {"done": true, "pixel": [0, 100], "place": ["0x1.92p+7", "0x1.92p+7"]},
  "yAxis": {"done": true, "pixel": [10, 0], "place": ["0x1.5p+4", "0x1p+0"]},
  "scaleMin": {"done": true, "pixel": [10, 10], "place": ["0x1.5p+4", "0x1.5p+4"]},
  "scaleMax": {"done": true, "pixel": [110, 10], "place": ["0x1.a1p+7", "0x1.5p+4"]},
  "t0Done": true, "t0Frame": 2, "axisAngleDegrees": "0x0p+0",
  "fpsText": "25", "offeredFpsText": "25", "distanceText": "100"},
 "recording": {"active": true, "fps": 25, "rate": "25/1",
  "mmPerPixel": "0x1p+0", "mmPerFilmPixel": "0x8p-4", "timeDecimals": 2,
  "points": [{"frame": 2, "pixel": [14, 98], "place": ["0x1.dp+4", "0x1.8ap+7"],
   "t": "0x0p+0", "x": "0x1p+2", "y": "0x1p+1", "decimalSeparator": ",",
   "timeDecimals": 2, "tracked": false, "texts": ["0,00", "4,00", "2,00"]}]}
})";
}

void TestMeasurementFile::firstVersionOpens_data() {
    QTest::addColumn<QByteArray>("filmScale");
    QTest::addColumn<float>("mmPerUnit");
    // Shown reduced the scale per film pixel was kept apart; at the film's own size the panel
    // pixel's scale is the film pixel's.
    QTest::newRow("shown reduced") << QByteArray(R"(["0x1p+1", "0x1p+1"])") << 0.5f;
    // The text still contains 0.5 mm per film pixel here, but at scale 1 the expected result is
    // the panel value of 1 mm.
    QTest::newRow("own size") << QByteArray(R"(["0x1p+0", "0x1p+0"])") << 1.0f;
}

// The film places are the truth of an old file, not its panel pixels; its rows keep their
// values and texts.
void TestMeasurementFile::firstVersionOpens() {
    QFETCH(QByteArray, filmScale);
    QFETCH(float, mmPerUnit);
    const MeasurementSnapshot m =
        parseMeasurementFile(firstVersionText(filmScale.constData()), QStringLiteral("/m/a.tavo"));
    // Some places deliberately disagree with their panel pixels. At scale 2, pixel 110 of scaleMax
    // would give 221, but the stored place is 208.5, so a reader that recomputed places from
    // pixels would fail here.
    QCOMPARE(m.xAxis.place, QPointF(201, 201));
    QCOMPARE(m.yAxis.place, QPointF(21, 1));
    QCOMPARE(m.scaleMax.place, QPointF(208.5, 21));
    QCOMPARE(m.mmPerUnit, mmPerUnit);
    // The old text has neither a pixel aspect nor a turn point. The aspect is filled in as 1, and
    // the turn point stays absent.
    QCOMPARE(m.pixelAspect, 1.0);
    QVERIFY(!m.turnPoint);
    QCOMPARE(m.points.size(), size_t(1));
    QCOMPARE(m.points[0].place, QPointF(29, 197));
    QCOMPARE(double(m.points[0].x), 4.0);
    QCOMPARE(double(m.points[0].y), 2.0);
    // Saved again it is a file of this version that gives back the same measurement.
    const QByteArray again = measurementFileText(m, QStringLiteral("/m/a.tavo"));
    QCOMPARE(jsonOf(again)[QStringLiteral("schema")].toInt(), MeasurementSnapshot::kSchemaVersion);
    // Compares the converted measurement with its own reread copy, so nothing gained or changed by
    // the conversion may get lost in the new format.
    compareSnapshots(parseMeasurementFile(again, QStringLiteral("/m/a.tavo")), m);
}

// A file of version 2 has no pivot and knows no click mode beyond turning the axes.
void TestMeasurementFile::secondVersionOpensWithoutAPivot() {
    QTemporaryDir dir;
    // The snapshot with tracked places, which has both a turn point and a pivot. The check below
    // makes sure of the pivot, as its removal would otherwise prove nothing.
    const MeasurementSnapshot withPivot = snapshots(dir.path())[3].second;
    QVERIFY(withPivot.pivot);
    const QString tavo = QStringLiteral("/m/a.tavo");
    QJsonObject root = jsonOf(measurementFileText(withPivot, tavo));
    root[QStringLiteral("schema")] = 2;
    // The snapshot's own mode, cmPivot, is not allowed in version 2 and would have the text
    // refused before the missing pivot mattered.
    root[QStringLiteral("clickMode")] = int(cmTurnXAxis);
    QJsonObject calibration = root[QStringLiteral("calibration")].toObject();
    calibration.remove(QStringLiteral("pivot"));
    root[QStringLiteral("calibration")] = calibration;
    const MeasurementSnapshot old = parseMeasurementFile(textOf(root), tavo);
    QVERIFY(!old.pivot);
    // Only the pivot is missing; the turn point, which version 2 already knows, has to come
    // through.
    QCOMPARE(old.turnPoint, withPivot.turnPoint);
    QCOMPARE(old.points.size(), withPivot.points.size());

    // The same text with the newer mode. The accepted range of click modes thus depends on the
    // file's schema and not only on the current one.
    root[QStringLiteral("clickMode")] = int(cmPivot);
    QVERIFY(refusal([&] {
                parseMeasurementFile(textOf(root), tavo);
            }).contains(QStringLiteral("„clickMode“ liegt nicht")));
}

void TestMeasurementFile::measurementMovedWithItsFilm() {
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("Projekt/Filme/wurf.mpeg"));
    writeBytes(film, filmBytes(3));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Projekt/Messung"))));
    MeasurementSnapshot m;
    m.film = filmReferenceOf(film);
    writeMeasurementFile(m, dir.filePath(QStringLiteral("Projekt/Messung/messung.tavo")));
    // Renames the folder above both files, so their position relative to each other stays the same
    // while the old absolute path no longer exists.
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("Projekt"), QStringLiteral("Kopie")));

    const QString tavo = dir.filePath(QStringLiteral("Kopie/Messung/messung.tavo"));
    const MeasurementSnapshot read = readMeasurementFile(tavo);
    const QString moved = dir.filePath(QStringLiteral("Kopie/Filme/wurf.mpeg"));
    // Already the reading step resolves the stored "../Filme/wurf.mpeg" against the new place of
    // the measurement. locateFilm then confirms that the film there matches.
    QCOMPARE(read.film.path, moved);
    QCOMPARE(locateFilm(read, tavo), moved);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// after the class, because the class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMeasurementFile)
#include "test_measurement_file.moc"
