#include "data/ReplaceFile.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString messageFor(int error, const std::string& target) {
    switch (error) {
    case ENOENT:
        return isFolder(folderOf(target))
                   ? QCoreApplication::translate("tavo::FileErrors", "Datei nicht gefunden")
                   : QCoreApplication::translate("tavo::FileErrors", "Ungültiger Dateiname");
    case ENOTDIR:
        return QCoreApplication::translate("tavo::FileErrors", "Ungültiger Dateiname");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("tavo::FileErrors", "Zu viele geöffnete Dateien");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return QCoreApplication::translate("tavo::FileErrors", "Dateizugriff verweigert");
    default:
        return QCoreApplication::translate("tavo::FileErrors", "E/A-Fehler %1").arg(error);
    }
}

[[noreturn]] void fail(int error, const std::string& target) {
    throw EInOutError(messageFor(error, target));
}

ssize_t systemWrite(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}

// The file that the name stands for: a symbolic link is followed so that the file it points to
// is replaced, not the link.
std::string resolveTarget(const QString& path) {
    std::string target = QFile::encodeName(path).toStdString();
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    return target;
}

// Whether the target exists; fails when it is there but may not be replaced.
bool checkReplaceable(const std::string& target, struct stat& old) {
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        fail(errno, target);
    if (!exists)
        return false;
    if (S_ISDIR(old.st_mode))
        fail(EISDIR, target);
    // Devices and pipes are not files to be replaced.
    if (!S_ISREG(old.st_mode))
        fail(EACCES, target);
    if (::access(target.c_str(), W_OK) != 0)
        fail(errno, target);
    // A file marked read-only stays untouched even for a user (root) whom the system would let
    // write it, and the rename would replace it regardless of its permissions.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        fail(EACCES, target);
    return true;
}

// A new, empty file of a name no other file has, in `folder`; its descriptor.
int createTemporary(const std::string& folder, const std::string& target, std::string& temp) {
    for (int attempt = 0;; ++attempt) {
        temp =
            folder + "/.tavo-" + std::to_string(QRandomGenerator::global()->generate64()) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST || attempt >= 100)
            fail(errno, target);
    }
}

// Writes every byte; 0, or the errno of the failure.
int writeAll(int fd, const QByteArray& bytes, const BlockWriter& write) {
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        data += written;
        left -= size_t(written);
    }
    return 0;
}

} // namespace

void ReplaceFileContents(const QString& path, const QByteArray& bytes, const BlockWriter& writer) {
    const std::string target = resolveTarget(path);
    struct stat old;
    const bool exists = checkReplaceable(target, old);

    const std::string folder = folderOf(target);
    std::string temp;
    int fd = createTemporary(folder, target, temp);
    const auto abandon = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        fail(error, target);
    };

    if (exists) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            abandon(errno);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root may hand a file to another owner; the file then stays the writer's.
        }
    }
    if (const int error = writeAll(fd, bytes, writer ? writer : BlockWriter(systemWrite)))
        abandon(error);
    if (::fsync(fd) != 0)
        abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        abandon(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        abandon(errno);

    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace tavo
