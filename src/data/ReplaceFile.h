#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace tavo {

// Writes one block to a file descriptor like POSIX write(): the number of bytes written, or -1
// with errno set.
using BlockWriter = std::function<ssize_t(int fd, const char* data, size_t size)>;

// Replaces the file at `path` by `bytes`, all or nothing: the bytes go into a new file beside the
// target, which is flushed to disk and then renamed over the target. On any failure the target is
// left as it was, the new file is removed, and EInOutError is raised with the message for the
// cause ("Dateizugriff verweigert" for a read-only file, a folder that may not be written or a
// folder's name; "Ungültiger Dateiname" for a missing folder; "E/A-Fehler <errno>" otherwise).
// A replaced file keeps its permissions. `writer` replaces write() (empty: the real one).
void ReplaceFileContents(const QString& path, const QByteArray& bytes,
                         const BlockWriter& writer = BlockWriter());

} // namespace tavo
