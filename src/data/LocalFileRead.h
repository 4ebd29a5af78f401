#pragma once

#include <QByteArray>
#include <QString>

namespace tavo {

// Reading a file named by outside input: only a local regular file is opened (a device, a
// pipe, a socket or a folder is refused before anything is read from it, and a pipe's open
// never blocks), and never more bytes than asked for.
struct LocalFileRead {
    enum Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Missing;
    qint64 size = 0;  // the file's size, once it was found to be a regular file
    QByteArray bytes; // what was read
};

// The first `count` bytes (fewer when the file is shorter).
LocalFileRead readLocalFileStart(const QString& path, qint64 count);
// The whole file, or TooLarge (nothing read) when it holds more than `maxSize` bytes.
LocalFileRead readWholeLocalFile(const QString& path, qint64 maxSize);

} // namespace tavo
