#include "data/LocalFileRead.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

LocalFileRead readLocalFile(const QString& path, qint64 count, bool whole) {
    LocalFileRead result;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Looking first keeps a device from being opened at all (opening some has effects).
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0) {
        result.status = errno == ENOENT || errno == ENOTDIR || name.isEmpty()
                            ? LocalFileRead::Missing
                            : LocalFileRead::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = LocalFileRead::NotRegular;
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.status = LocalFileRead::Unreadable;
        return result;
    }
    // The name may have been given to something else between the look and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = LocalFileRead::NotRegular;
        return result;
    }
    result.size = info.st_size;
    if (whole && result.size > count) {
        ::close(fd);
        result.status = LocalFileRead::TooLarge;
        return result;
    }
    // One byte more than a whole file may hold shows a file that grew while it was read.
    const qint64 wanted = whole ? count + 1 : count;
    result.bytes.resize(static_cast<qsizetype>(std::min<qint64>(wanted, result.size + 1)));
    qint64 got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, size_t(result.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            result.bytes.clear();
            result.status = LocalFileRead::Unreadable;
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    result.bytes.truncate(static_cast<qsizetype>(got));
    if (whole && got > count) {
        result.bytes.clear();
        result.status = LocalFileRead::TooLarge;
        return result;
    }
    result.bytes.truncate(static_cast<qsizetype>(std::min<qint64>(got, count)));
    result.status = LocalFileRead::Ok;
    return result;
}

} // namespace

LocalFileRead readLocalFileStart(const QString& path, qint64 count) {
    return readLocalFile(path, count, false);
}

LocalFileRead readWholeLocalFile(const QString& path, qint64 maxSize) {
    return readLocalFile(path, maxSize, true);
}

} // namespace tavo
