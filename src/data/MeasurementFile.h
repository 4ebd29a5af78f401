#pragma once

#include "core/MeasurementSnapshot.h"
#include "data/FilmLookup.h"

#include <QByteArray>
#include <QString>

namespace tavo {

// The measurement file (.tavo): a versioned JSON text holding one MeasurementSnapshot, laid
// out in docs/measurement-file.md. Every value that must come back exactly is stored as text;
// each point also keeps its three table texts, and a file whose texts differ from what its
// values give is refused.

// A file larger than this is refused before it is read.
constexpr qint64 MeasurementFileMaxBytes = 64 * 1024 * 1024;
// No picture number beyond this, and no more points than this.
constexpr int32_t MeasurementFileMaxFrame = 1000000;
constexpr int32_t MeasurementFileMaxPoints = 1000000;

// The file's text for a measurement saved at `tavoFilePath` (the film's path is stored relative
// to that file's folder).
QByteArray measurementFileText(const MeasurementSnapshot& measurement, const QString& tavoFilePath);

// Writes the measurement to `path`, all or nothing; EInOutError as the exports raise it.
void writeMeasurementFile(const MeasurementSnapshot& measurement, const QString& path);

// The measurement in `text`, read from `tavoFilePath`; the film's path comes back absolute.
// EInOutError with a German message for anything that is not a whole, unedited measurement of
// this or an older version: damaged or truncated text, another format, a newer version, wrong
// types, values out of range or not finite, row texts that differ from their values, a film
// path that is an address or names a device.
MeasurementSnapshot parseMeasurementFile(const QByteArray& text, const QString& tavoFilePath);

// Reads and parses the file at `path`; EInOutError also when it is missing, unreadable, not a
// regular file or larger than MeasurementFileMaxBytes.
MeasurementSnapshot readMeasurementFile(const QString& path);

} // namespace tavo
