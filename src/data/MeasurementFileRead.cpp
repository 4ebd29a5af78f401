/*
 * Turns the JSON text of a measurement file into a MeasurementSnapshot, or throws EInOutError at
 * the first thing that does not fit. readMeasurementFile loads the bytes and passes them to
 * parseMeasurementFile, whose Reader goes through the document in snapshot: format and version
 * first, then film, calibration, recording with its points, and bodies. The small readers check
 * one value each and carry the field's dotted name along for the message. The version decides
 * which fields are expected and where the scale comes from, so it has to be known before the rest
 * is read.
 */
#include "data/MeasurementFile.h"

#include "core/Errors.h"
#include "data/FilmPathText.h"
#include "data/HexFloatText.h"
#include "data/LocalFileRead.h"
#include "data/MeasurementTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace tavo {

namespace {

// Limits place coordinates, filmScale and pixelAspect; the limit itself is still accepted.
constexpr qint64 MaxPanelPixel = 1000000;
// More bodies than anyone clicks on one film.
constexpr qint64 MaxBodies = 100;
// integer takes its numbers as doubles, which hold whole numbers exactly up to 2^53 =
// 9007199254740992. One more would already be read as 2^53, so a larger film size could come back
// changed.
constexpr qint64 MaxExactInteger = qint64(1) << 53;

// Reads the JSON of one file, naming the field at fault in its German refusal.
class Reader {
public:
    // The full path is kept because the film's path is resolved from its folder; messages show
    // only the file name.
    explicit Reader(const QString& tavoFilePath)
        : tavoFilePath_(tavoFilePath), name_(QFileInfo(tavoFilePath).fileName()) {}

    // Being noreturn, this and damaged let the readers go on after a failed check without a branch
    // of their own: exact dereferences its optional directly after such a check.
    [[noreturn]] void refuse(const QString& message) const { throw EInOutError(message); }

    // `field` is the dotted way from the root, such as "recording.points[3].t", and `what`
    // completes the German sentence after it.
    [[noreturn]] void damaged(const QString& field, const QString& what) const {
        refuse(QCoreApplication::translate(
                   "tavo::MeasurementFile",
                   "Die Messung „%1“ ist beschädigt oder wurde verändert: „%2“ %3")
                   .arg(name_, field, what));
    }

    // `field` is the prefix with its closing dot, or empty at the root, and `key` is appended for
    // the message. Only an absent key is refused here: a JSON null is a value and is passed on,
    // which turnPoint, pivot and massGrams use for "not given".
    QJsonValue value(const QJsonObject& o, const QString& field, const QString& key) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            damaged(field + key, QCoreApplication::translate("tavo::MeasurementFile", "fehlt"));
        return v;
    }

    QJsonObject object(const QJsonObject& o, const QString& field, const QString& key) const {
        const QJsonValue v = value(o, field, key);
        if (!v.isObject())
            damaged(field + key,
                    QCoreApplication::translate("tavo::MeasurementFile", "ist kein Abschnitt"));
        return v.toObject();
    }

    // A size below 0 accepts a list of any length. Callers that pass a size can index the result
    // without checking again.
    QJsonArray array(const QJsonValue& v, const QString& field, qsizetype size = -1) const {
        if (!v.isArray())
            damaged(field, QCoreApplication::translate("tavo::MeasurementFile", "ist keine Liste"));
        const QJsonArray a = v.toArray();
        if (size >= 0 && a.size() != size)
            damaged(field,
                    QCoreApplication::translate("tavo::MeasurementFile", "hat nicht %1 Einträge")
                        .arg(size));
        return a;
    }

    bool boolean(const QJsonObject& o, const QString& field, const QString& key) const {
        const QJsonValue v = value(o, field, key);
        if (!v.isBool())
            damaged(field + key,
                    QCoreApplication::translate("tavo::MeasurementFile", "ist kein Wahrheitswert"));
        return v.toBool();
    }

    QString text(const QJsonValue& v, const QString& field) const {
        if (!v.isString())
            damaged(field, QCoreApplication::translate("tavo::MeasurementFile", "ist kein Text"));
        return v.toString();
    }

    QString text(const QJsonObject& o, const QString& field, const QString& key) const {
        return text(value(o, field, key), field + key);
    }

    // Accepts a JSON number without a fraction, however it is written: 3 and 3.0 pass, 3.5 and "3"
    // do not. Both limits belong to the range.
    qint64 integer(const QJsonValue& v, const QString& field, qint64 min, qint64 max) const {
        const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d))
            damaged(field,
                    QCoreApplication::translate("tavo::MeasurementFile", "ist keine ganze Zahl"));
        // Compared while still a double, because converting one outside the range of qint64 is
        // undefined. Callers that narrow the result further rely on this check too.
        if (d < double(min) || d > double(max))
            damaged(field, QCoreApplication::translate("tavo::MeasurementFile",
                                                       "liegt nicht zwischen %1 und %2")
                               .arg(min)
                               .arg(max));
        return qint64(d);
    }

    qint64 integer(const QJsonObject& o, const QString& field, const QString& key, qint64 min,
                   qint64 max) const {
        return integer(value(o, field, key), field + key, min, max);
    }

    // Type, fraction and range share one message here. `min` is 0 except for t0Frame, which may be
    // -1.
    int32_t frame(const QJsonObject& o, const QString& field, const QString& key,
                  int32_t min = 0) const {
        const QJsonValue v = value(o, field, key);
        const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
        // NaN differs from its own trunc and infinity exceeds the upper limit, so neither reaches
        // the cast.
        if (!v.isDouble() || d != std::trunc(d) || d < min || d > MeasurementFileMaxFrame)
            damaged(field + key, QCoreApplication::translate("tavo::MeasurementFile",
                                                             "ist keine Bildnummer von %1 bis %2")
                                     .arg(min)
                                     .arg(MeasurementFileMaxFrame));
        return int32_t(d);
    }

    // Exact numbers are JSON texts, not JSON numbers, so that no bits are lost on the way through
    // a double. There is no range check here, only the form and finiteness that parseHexFloatText
    // asks for.
    long double exact(const QJsonValue& v, const QString& field) const {
        const std::optional<long double> number = parseHexFloatText(text(v, field));
        if (!number)
            damaged(field, QCoreApplication::translate(
                               "tavo::MeasurementFile",
                               "ist keine endliche Zahl in Hexadezimalschreibweise"));
        return *number;
    }

    long double exact(const QJsonObject& o, const QString& field, const QString& key) const {
        return exact(value(o, field, key), field + key);
    }

    // Reads a number that was written from a double and refuses one that would have to be rounded.
    // The bound applies to both signs and is itself allowed.
    double exactDouble(const QJsonValue& v, const QString& field, double bound) const {
        const long double number = exact(v, field);
        const auto d = static_cast<double>(number);
        // Widening the double again shows whether bits were lost. Where long double has 64
        // significant bits, "0x1.00000000000001p+0" is 1 + 2^-56, becomes 1 as a double and is
        // refused, while "0x1.8p+1" stays 3 and passes.
        if (static_cast<long double>(d) != number)
            damaged(field, QCoreApplication::translate("tavo::MeasurementFile",
                                                       "ist keine Zahl doppelter Genauigkeit"));
        if (std::fabs(d) > bound)
            damaged(field, QCoreApplication::translate("tavo::MeasurementFile",
                                                       "liegt nicht zwischen -%1 und %1")
                               .arg(bound));
        return d;
    }

    // A place is a list of exactly two exact numbers, x and then y, so both indexes below exist.
    QPointF place(const QJsonValue& v, const QString& field) const {
        const QJsonArray a = array(v, field, 2);
        return QPointF(exactDouble(a[0], field + QStringLiteral("[0]"), MaxPanelPixel),
                       exactDouble(a[1], field + QStringLiteral("[1]"), MaxPanelPixel));
    }

    float singleFloat(const QJsonObject& o, const QString& field, const QString& key) const {
        const long double stored = exact(o, field, key);
        const float value = static_cast<float>(stored);
        // The same comparison as in exactDouble with the 24 significant bits of a float:
        // "0x1.000001p+0" is 1 + 2^-24, rounds to 1 and is refused.
        if (static_cast<long double>(value) != stored)
            damaged(field + key,
                    QCoreApplication::translate("tavo::MeasurementFile",
                                                "ist keine Zahl einfacher Genauigkeit"));
        return value;
    }

    // The place is read whether or not the mark is done, so it must be present and well formed in
    // both cases.
    CalibrationMark mark(const QJsonObject& calibration, const QString& key) const {
        const QString field = QStringLiteral("calibration.") + key + QLatin1Char('.');
        const QJsonObject o = object(calibration, QStringLiteral("calibration."), key);
        CalibrationMark mark;
        mark.done = boolean(o, field, QStringLiteral("done"));
        // Files of the first version also hold the panel pixel the mark was pressed on, at the
        // scale the film was shown at then; the film place is the truth.
        mark.place =
            place(value(o, field, QStringLiteral("place")), field + QStringLiteral("place"));
        return mark;
    }

    // Reads a text such as "30000/1001" into a numerator of 30000 and a denominator of 1001. The
    // numerator may be zero or negative; the denominator starts at 1, so dividing by it is
    // defined.
    Fraction rate(const QJsonObject& o, const QString& field) const {
        static const QRegularExpression form(QStringLiteral("\\A(-?[0-9]{1,19})/([0-9]{1,19})\\z"));
        const QRegularExpressionMatch match = form.match(text(o, field, QStringLiteral("rate")));
        bool numOk = false, denOk = false;
        // The conversions run before the match is tested: without a match the captures are empty
        // and both flags stay false. The flags are needed after a match too, since 19 digits can
        // exceed qint64, whose maximum is 9223372036854775807.
        const Fraction rate{match.captured(1).toLongLong(&numOk),
                            match.captured(2).toLongLong(&denOk)};
        if (!match.hasMatch() || !numOk || !denOk || rate.den < 1)
            damaged(field + QStringLiteral("rate"),
                    QCoreApplication::translate(
                        "tavo::MeasurementFile",
                        "ist kein Bruch „Zähler/Nenner“ mit einem Nenner ab 1"));
        return rate;
    }

    QChar separator(const QJsonObject& o, const QString& field) const {
        const QString key = QStringLiteral("decimalSeparator");
        const QString s = text(o, field, key);
        // A digit, a minus sign or a blank between the digits of a number could not be told from
        // the number itself, and half a surrogate pair is not a character.
        if (s.size() != 1 || !s[0].isPrint() || s[0].isSpace() || s[0].isDigit() ||
            s[0].isSurrogate() || s[0] == QLatin1Char('-'))
            damaged(field + key, QCoreApplication::translate("tavo::MeasurementFile",
                                                             "ist kein Dezimaltrennzeichen"));
        return s[0];
    }

    // Reads one recorded point and then proves it against its own table texts. The order matters:
    // the texts are computed from p, so its values have to be in place before the loop.
    RecordedPoint point(const QJsonValue& v, const QString& field) const {
        if (!v.isObject())
            damaged(field,
                    QCoreApplication::translate("tavo::MeasurementFile", "ist kein Abschnitt"));
        const QJsonObject o = v.toObject();
        const QString at = field + QLatin1Char('.');
        RecordedPoint p;
        p.frame = frame(o, at, QStringLiteral("frame"));
        p.place = place(value(o, at, QStringLiteral("place")), at + QStringLiteral("place"));
        // Time and coordinates keep the full long double, unlike the place, which has to fit a
        // double.
        p.t = exact(o, at, QStringLiteral("t"));
        p.x = exact(o, at, QStringLiteral("x"));
        p.y = exact(o, at, QStringLiteral("y"));
        p.decimalSeparator = separator(o, at);
        // A point has 2 to 6 time decimals; the 0 that the recording's own field may hold is not
        // accepted here.
        p.timeDecimals = int(integer(o, at, QStringLiteral("timeDecimals"), 2, 6));
        p.tracked = boolean(o, at, QStringLiteral("tracked"));
        // Optional: files written before tracking kept its confidence have neither.
        if (o.contains(QStringLiteral("confidence")))
            p.confidence = exactDouble(o.value(QStringLiteral("confidence")),
                                       at + QStringLiteral("confidence"), 1);
        // Without the key the point keeps the default of RecordedPoint; with it, a wrong type is
        // still refused.
        if (o.contains(QStringLiteral("confirmed")))
            p.confirmed = boolean(o, at, QStringLiteral("confirmed"));
        // Files of one body have no body numbers; the range is checked against the bodies.
        if (o.contains(QStringLiteral("body")))
            p.body = int(integer(o, at, QStringLiteral("body"), 0, MaxBodies - 1));
        const QJsonArray texts = array(value(o, at, QStringLiteral("texts")),
                                       at + QStringLiteral("texts"), MeasurementColumnCount);
        for (int col = 0; col < MeasurementColumnCount; ++col) {
            const QString stored = text(texts[col], at + QStringLiteral("texts[%1]").arg(col));
            const QString given = MeasurementText(p, col, p.decimalSeparator);
            // Compared character by character, so a text of equal value is refused as well: "1,5"
            // does not pass where the values give "1,50".
            if (stored != given)
                damaged(at + QStringLiteral("texts[%1]").arg(col),
                        QCoreApplication::translate(
                            "tavo::MeasurementFile",
                            "ist „%1“, die gespeicherten Werte ergeben aber „%2“")
                            .arg(stored, given));
        }
        return p;
    }

    Body body(const QJsonValue& v, const QString& field) const {
        if (!v.isObject())
            damaged(field,
                    QCoreApplication::translate("tavo::MeasurementFile", "ist kein Abschnitt"));
        const QJsonObject o = v.toObject();
        const QString at = field + QLatin1Char('.');
        Body b;
        b.name = text(o, at, QStringLiteral("name"));
        static const QRegularExpression colourForm(QStringLiteral("\\A#[0-9a-f]{6}\\z"));
        const QString colour = text(o, at, QStringLiteral("colour"));
        if (!colourForm.match(colour).hasMatch())
            damaged(
                at + QStringLiteral("colour"),
                QCoreApplication::translate("tavo::MeasurementFile", "ist keine Farbe #rrggbb"));
        // The pattern above leaves exactly six hexadecimal digits after "#", so the conversion
        // cannot fail: "#ff8000" gives 0xff8000.
        b.rgb = colour.mid(1).toUInt(nullptr, 16);
        // The key is required, but null means that no mass was given and leaves massGrams unset.
        const QJsonValue mass = value(o, at, QStringLiteral("massGrams"));
        if (!mass.isNull()) {
            const double grams = exactDouble(mass, at + QStringLiteral("massGrams"), 1e9);
            // exactDouble admits -1e9 to 1e9, so zero and negative masses have to be refused
            // separately.
            if (!(grams > 0))
                damaged(
                    at + QStringLiteral("massGrams"),
                    QCoreApplication::translate("tavo::MeasurementFile", "ist nicht größer als 0"));
            b.massGrams = grams;
        }
        return b;
    }

    // Reads the film's reference without touching the film itself; whether it exists is left to
    // locateFilm.
    FilmReference film(const QJsonObject& root) const {
        const QString field = QStringLiteral("film.");
        const QJsonObject o = object(root, QString(), QStringLiteral("film"));
        const QString stored = text(o, field, QStringLiteral("path"));
        const std::optional<QString> path = filmPathFromStored(stored, tavoFilePath_);
        // An empty stored path comes back as an empty text, not as nullopt, so a measurement
        // without a film can be read.
        if (!path)
            refuse(QCoreApplication::translate(
                       "tavo::MeasurementFile",
                       "Die Messung „%1“ nennt als Film „%2“; das ist keine Datei auf "
                       "diesem Rechner, die Tavo öffnen darf")
                       .arg(name_, stored));
        FilmReference film;
        film.path = *path;
        film.size = integer(o, field, QStringLiteral("size"), 0, MaxExactInteger);
        film.hash = text(o, field, QStringLiteral("sha256FirstMiB"));
        static const QRegularExpression hex(QStringLiteral("\\A[0-9a-f]{64}\\z"));
        // An empty hash passes. Otherwise lower case is required, because the lookup compares the
        // hash as text with one it writes in lower case.
        if (!film.hash.isEmpty() && !hex.match(film.hash).hasMatch())
            damaged(field + QStringLiteral("sha256FirstMiB"),
                    QCoreApplication::translate("tavo::MeasurementFile",
                                                "ist kein SHA-256-Wert in Kleinbuchstaben"));
        return film;
    }

    // Builds the snapshot field by field in a local object, so a refusal at any point leaves the
    // caller with an exception and no half-filled measurement.
    MeasurementSnapshot snapshot(const QByteArray& bytes) const {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            refuse(QCoreApplication::translate(
                       "tavo::MeasurementFile",
                       "Die Messung „%1“ ist beschädigt oder unvollständig: ab Zeichen "
                       "%2 kein gültiges JSON")
                       .arg(name_, QString::number(error.offset)));
        const QJsonObject root = document.object();
        // For a text whose root is a list, object() gives an empty object, so reading `root`
        // before this test does no harm. A missing "format" gets the same message as a wrong one.
        if (!document.isObject() ||
            root.value(QStringLiteral("format")) != QJsonValue(QStringLiteral("tavo-messung")))
            refuse(QCoreApplication::translate("tavo::MeasurementFile",
                                               "Die Datei „%1“ ist keine Tavo-Messung")
                       .arg(name_));
        const QJsonValue schema = root.value(QStringLiteral("schema"));
        // The version stays a double until its range is known: a huge number then ends in the
        // message about a newer version instead of an undefined conversion.
        if (!schema.isDouble() || schema.toDouble() != std::trunc(schema.toDouble()) ||
            schema.toDouble() < 1)
            damaged(QStringLiteral("schema"),
                    QCoreApplication::translate("tavo::MeasurementFile",
                                                "ist keine Versionsnummer ab 1"));
        if (schema.toDouble() > MeasurementSnapshot::kSchemaVersion)
            refuse(QCoreApplication::translate(
                       "tavo::MeasurementFile",
                       "Die Datei wurde mit einer neueren Tavo-Version gespeichert "
                       "(Dateiversion %1, dieses Tavo liest bis Version %2); bitte "
                       "öffnen Sie „%3“ mit der neueren Version")
                       .arg(schema.toDouble())
                       .arg(MeasurementSnapshot::kSchemaVersion)
                       .arg(name_));

        // The checks above leave a whole number from 1 to kSchemaVersion.
        const int version = int(schema.toDouble());
        MeasurementSnapshot m;
        m.film = film(root);
        // The first version kept the scale the film was shown at; its scale per panel pixel is
        // turned into one per film pixel with it.
        QPointF shownScale(1, 1);
        // Later versions keep (1, 1), and only the version 1 branch of the recording looks at this
        // value again.
        if (version == 1) {
            shownScale = place(value(root, QString(), QStringLiteral("filmScale")),
                               QStringLiteral("filmScale"));
            // place also accepts zero and negative numbers, which make no sense as a scale.
            if (shownScale.x() <= 0 || shownScale.y() <= 0)
                damaged(
                    QStringLiteral("filmScale"),
                    QCoreApplication::translate("tavo::MeasurementFile", "ist nicht größer als 0"));
        }
        // cmPivot is accepted only from version 3 on, the version that also brings the "pivot"
        // field. The range is checked before the cast to uint8_t, which would otherwise wrap large
        // numbers into small ones.
        m.clickMode = uint8_t(integer(root, QString(), QStringLiteral("clickMode"), cmNone,
                                      version >= 3 ? cmPivot : cmTurnXAxis));
        m.page = int(integer(root, QString(), QStringLiteral("page"), 0, 2));
        m.position = frame(root, QString(), QStringLiteral("position"));

        const QString cal = QStringLiteral("calibration.");
        const QJsonObject calibration = object(root, QString(), QStringLiteral("calibration"));
        m.xAxis = mark(calibration, QStringLiteral("xAxis"));
        m.yAxis = mark(calibration, QStringLiteral("yAxis"));
        m.scaleMin = mark(calibration, QStringLiteral("scaleMin"));
        m.scaleMax = mark(calibration, QStringLiteral("scaleMax"));
        m.t0Done = boolean(calibration, cal, QStringLiteral("t0Done"));
        // Unlike position, this frame may be -1. It is not compared with t0Done.
        m.t0Frame = frame(calibration, cal, QStringLiteral("t0Frame"), -1);
        m.axisAngleDegrees = exact(calibration, cal, QStringLiteral("axisAngleDegrees"));
        // A version 1 file has neither field, so the snapshot's own defaults stay. From version 2
        // on both keys must be present, and a null turnPoint leaves the point unset.
        if (version >= 2) {
            const QJsonValue turn = value(calibration, cal, QStringLiteral("turnPoint"));
            if (!turn.isNull())
                m.turnPoint = place(turn, cal + QStringLiteral("turnPoint"));
            m.pixelAspect = exactDouble(value(calibration, cal, QStringLiteral("pixelAspect")),
                                        cal + QStringLiteral("pixelAspect"), MaxPanelPixel);
            // A value such as -0.5 is within the bound of exactDouble and is stopped here.
            if (!(m.pixelAspect > 0))
                damaged(
                    cal + QStringLiteral("pixelAspect"),
                    QCoreApplication::translate("tavo::MeasurementFile", "ist nicht größer als 0"));
        }
        // As with turnPoint, the key must be there and null leaves the pivot unset.
        if (version >= 3) {
            const QJsonValue pivot = value(calibration, cal, QStringLiteral("pivot"));
            if (!pivot.isNull())
                m.pivot = place(pivot, cal + QStringLiteral("pivot"));
        }
        // These three are taken over as text without being parsed, so anything the field held
        // comes back unchanged.
        m.fpsText = text(calibration, cal, QStringLiteral("fpsText"));
        m.offeredFpsText = text(calibration, cal, QStringLiteral("offeredFpsText"));
        m.distanceText = text(calibration, cal, QStringLiteral("distanceText"));

        const QString rec = QStringLiteral("recording.");
        const QJsonObject recording = object(root, QString(), QStringLiteral("recording"));
        m.recordingActive = boolean(recording, rec, QStringLiteral("active"));
        m.fps = int32_t(integer(recording, rec, QStringLiteral("fps"),
                                std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()));
        m.rate = rate(recording, rec);
        if (version == 1) {
            // Both scales are read before one is chosen, so a version 1 file needs both in good
            // form. Shown at (1, 1) it uses mmPerPixel, which must fit a float exactly; shown at
            // (0.5, 0.5) it uses mmPerFilmPixel, which is rounded to a float.
            const float mmPerPixel = singleFloat(recording, rec, QStringLiteral("mmPerPixel"));
            const long double mmPerFilmPixel =
                exact(recording, rec, QStringLiteral("mmPerFilmPixel"));
            // Shown at the film's own size the panel pixel's scale is the film pixel's, bit for
            // bit; shown reduced, the film pixel's was kept apart.
            m.mmPerUnit = shownScale == QPointF(1, 1) ? mmPerPixel : float(mmPerFilmPixel);
        } else {
            m.mmPerUnit = singleFloat(recording, rec, QStringLiteral("mmPerUnit"));
        }
        m.timeDecimals = int(integer(recording, rec, QStringLiteral("timeDecimals"), 0, 6));
        // The range check above lets 1 through, but only 0 and 2 to 6 are valid.
        if (m.timeDecimals == 1)
            damaged(
                rec + QStringLiteral("timeDecimals"),
                QCoreApplication::translate("tavo::MeasurementFile", "ist weder 0 noch 2 bis 6"));

        const QJsonArray points =
            array(value(recording, rec, QStringLiteral("points")), rec + QStringLiteral("points"));
        // Checked before the reserve, so the count in the file cannot ask for more room than the
        // limit allows.
        if (points.size() > MeasurementFileMaxPoints)
            damaged(rec + QStringLiteral("points"),
                    QCoreApplication::translate("tavo::MeasurementFile", "hat mehr als %1 Punkte")
                        .arg(MeasurementFileMaxPoints));
        m.points.reserve(size_t(points.size()));
        for (qsizetype i = 0; i < points.size(); ++i)
            m.points.push_back(point(points[i], rec + QStringLiteral("points[%1]").arg(i)));

        // Files of one body have no bodies.
        if (root.contains(QStringLiteral("bodies"))) {
            const QJsonArray bodies =
                array(value(root, QString(), QStringLiteral("bodies")), QStringLiteral("bodies"));
            // At least one body is needed, otherwise the upper limit for selectedBody below would
            // be -1.
            if (bodies.isEmpty() || bodies.size() > MaxBodies)
                damaged(QStringLiteral("bodies"),
                        QCoreApplication::translate("tavo::MeasurementFile",
                                                    "hat nicht 1 bis %1 Körper")
                            .arg(MaxBodies));
            // Whatever the snapshot starts with is removed, so the numbers in the points count the
            // file's own list from 0.
            m.bodies.clear();
            for (qsizetype i = 0; i < bodies.size(); ++i)
                m.bodies.push_back(body(bodies[i], QStringLiteral("bodies[%1]").arg(i)));
            // Required as soon as the file has bodies. With three of them 0 to 2 is accepted.
            m.selectedBody = int(integer(root, QString(), QStringLiteral("selectedBody"), 0,
                                         qint64(m.bodies.size()) - 1));
        }
        // Possible only now, since the points were read before the number of bodies was known and
        // were held only to 0 to 99. With two bodies, a point naming body 2 is refused. The check
        // also runs for files without "bodies", against the list the snapshot starts with.
        for (size_t i = 0; i < m.points.size(); ++i)
            if (m.points[i].body >= int(m.bodies.size()))
                damaged(rec + QStringLiteral("points[%1].body").arg(i),
                        QCoreApplication::translate("tavo::MeasurementFile",
                                                    "nennt keinen der Körper"));
        return m;
    }

private:
    QString tavoFilePath_;
    QString name_;
};

} // namespace

// The path is not opened here: it supplies the folder for the film's path and the name for the
// messages.
MeasurementSnapshot parseMeasurementFile(const QByteArray& text, const QString& tavoFilePath) {
    return Reader(tavoFilePath).snapshot(text);
}

MeasurementSnapshot readMeasurementFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // The limit is applied while reading, so an oversized file never reaches the JSON parser.
    const LocalFileRead read = readWholeLocalFile(path, MeasurementFileMaxBytes);
    // Only Ok leads to parsing. Unreadable leaves the switch for the general message at the end,
    // so the function either returns a measurement or throws.
    switch (read.status) {
    case LocalFileRead::Ok:
        return parseMeasurementFile(read.bytes, path);
    case LocalFileRead::Missing:
        throw EInOutError(QCoreApplication::translate("tavo::MeasurementFile",
                                                      "Die Messung „%1“ wurde nicht gefunden")
                              .arg(name));
    case LocalFileRead::NotRegular:
        throw EInOutError(
            QCoreApplication::translate("tavo::MeasurementFile", "„%1“ ist keine Datei").arg(name));
    case LocalFileRead::TooLarge:
        throw EInOutError(
            QCoreApplication::translate("tavo::MeasurementFile",
                                        "Die Datei „%1“ ist größer als 64 MiB und damit keine "
                                        "Tavo-Messung")
                .arg(name));
    case LocalFileRead::Unreadable:
        break;
    }
    throw EInOutError(QCoreApplication::translate("tavo::MeasurementFile",
                                                  "Die Messung „%1“ kann nicht gelesen werden")
                          .arg(name));
}

} // namespace tavo
