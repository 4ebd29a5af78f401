/*
 * Turns a measurement snapshot into indented JSON text and hands it to ReplaceFileContents(). The
 * text is built from the inside out: marks, points and bodies become small objects, these go into
 * the calibration, recording and bodies parts, and one root object holds them all. Measured values
 * and places pass through hexFloatText(), while counts, flags and fps stand as plain JSON values.
 */
#include "data/MeasurementFile.h"

#include "data/FilmPathText.h"
#include "data/HexFloatText.h"
#include "data/MeasurementTexts.h"
#include "data/ReplaceFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavo {

namespace {

QJsonArray placeJson(QPointF place) {
    return QJsonArray{hexFloatText(place.x()), hexFloatText(place.y())};
}

QJsonObject markJson(const CalibrationMark& mark) {
    return QJsonObject{{QStringLiteral("done"), mark.done},
                       {QStringLiteral("place"), placeJson(mark.place)}};
}

// Holds each value twice: as hexFloatText() for calculating, and under "texts" as the string a
// reader of the table sees, rounded to the decimals of its column.
QJsonObject pointJson(const RecordedPoint& point) {
    QJsonArray texts;
    // The array follows the column order t, x, y and uses the point's own separator, so its
    // strings equal those of the one-body table.
    for (int col = 0; col < MeasurementColumnCount; ++col)
        texts.append(MeasurementText(point, col, point.decimalSeparator));
    QJsonObject o{{QStringLiteral("frame"), point.frame},
                  {QStringLiteral("place"), placeJson(point.place)},
                  {QStringLiteral("t"), hexFloatText(point.t)},
                  {QStringLiteral("x"), hexFloatText(point.x)},
                  {QStringLiteral("y"), hexFloatText(point.y)},
                  {QStringLiteral("decimalSeparator"), QString(point.decimalSeparator)},
                  {QStringLiteral("timeDecimals"), point.timeDecimals},
                  {QStringLiteral("tracked"), point.tracked},
                  {QStringLiteral("body"), point.body},
                  {QStringLiteral("texts"), texts}};
    // Only tracked points have these; a file without them is read as pressed points.
    if (point.confidence)
        o.insert(QStringLiteral("confidence"), hexFloatText(*point.confidence));
    // Written only when set: an unconfirmed point has no such key, not a false one.
    if (point.confirmed)
        o.insert(QStringLiteral("confirmed"), true);
    return o;
}

// The mask drops all but the lower 24 bits and the padding keeps six digits: 0xff0080ff becomes
// "#0080ff", which would be "#80ff" without the fill. A body without a mass keeps its key with a
// JSON null.
QJsonObject bodyJson(const Body& body) {
    return QJsonObject{{QStringLiteral("name"), body.name},
                       {QStringLiteral("colour"),
                        QStringLiteral("#%1").arg(body.rgb & 0xffffffu, 6, 16, QLatin1Char('0'))},
                       {QStringLiteral("massGrams"),
                        body.massGrams ? QJsonValue(hexFloatText(*body.massGrams)) : QJsonValue()}};
}

} // namespace

// The text depends on where it will be stored, because the film path is worked out from
// tavoFilePath. Pass the path the file will really have.
QByteArray measurementFileText(const MeasurementSnapshot& m, const QString& tavoFilePath) {
    const QJsonObject film{{QStringLiteral("path"), storedFilmPath(m.film.path, tavoFilePath)},
                           {QStringLiteral("size"), m.film.size},
                           {QStringLiteral("sha256FirstMiB"), m.film.hash}};
    // turnPoint and pivot are null when unset, so their keys are always there. The explicit
    // QJsonValue gives both branches of each choice one type.
    const QJsonObject calibration{
        {QStringLiteral("xAxis"), markJson(m.xAxis)},
        {QStringLiteral("yAxis"), markJson(m.yAxis)},
        {QStringLiteral("scaleMin"), markJson(m.scaleMin)},
        {QStringLiteral("scaleMax"), markJson(m.scaleMax)},
        {QStringLiteral("t0Done"), m.t0Done},
        {QStringLiteral("t0Frame"), m.t0Frame},
        {QStringLiteral("axisAngleDegrees"), hexFloatText(m.axisAngleDegrees)},
        {QStringLiteral("turnPoint"),
         m.turnPoint ? QJsonValue(placeJson(*m.turnPoint)) : QJsonValue()},
        {QStringLiteral("pixelAspect"), hexFloatText(m.pixelAspect)},
        {QStringLiteral("pivot"), m.pivot ? QJsonValue(placeJson(*m.pivot)) : QJsonValue()},
        {QStringLiteral("fpsText"), m.fpsText},
        {QStringLiteral("offeredFpsText"), m.offeredFpsText},
        {QStringLiteral("distanceText"), m.distanceText}};
    // Points and bodies keep the order of the snapshot, and an empty list gives an empty array.
    QJsonArray points;
    for (const RecordedPoint& point : m.points)
        points.append(pointJson(point));
    QJsonArray bodies;
    for (const Body& body : m.bodies)
        bodies.append(bodyJson(body));
    // The rate is kept as a fraction in text, so num 30000 and den 1001 give "30000/1001" without
    // rounding.
    const QJsonObject recording{
        {QStringLiteral("active"), m.recordingActive},
        {QStringLiteral("fps"), m.fps},
        {QStringLiteral("rate"), QStringLiteral("%1/%2").arg(m.rate.num).arg(m.rate.den)},
        {QStringLiteral("mmPerUnit"), hexFloatText(double(m.mmPerUnit))},
        {QStringLiteral("timeDecimals"), m.timeDecimals},
        {QStringLiteral("points"), points}};
    // QJsonObject sorts its keys, so the order here does not show in the file. clickMode is stored
    // as its number: renumbering that enum would change the meaning of files already written.
    const QJsonObject root{{QStringLiteral("format"), QStringLiteral("tavo-messung")},
                           {QStringLiteral("schema"), MeasurementSnapshot::kSchemaVersion},
                           {QStringLiteral("film"), film},
                           {QStringLiteral("clickMode"), int(m.clickMode)},
                           {QStringLiteral("page"), m.page},
                           {QStringLiteral("position"), m.position},
                           {QStringLiteral("calibration"), calibration},
                           {QStringLiteral("recording"), recording},
                           {QStringLiteral("bodies"), bodies},
                           {QStringLiteral("selectedBody"), m.selectedBody}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The same path serves as the base for the film path and as the target, and the whole text exists
// before the replacing begins.
void writeMeasurementFile(const MeasurementSnapshot& measurement, const QString& path) {
    ReplaceFileContents(path, measurementFileText(measurement, path));
}

} // namespace tavo
