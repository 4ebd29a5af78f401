#include "data/RecoveryStore.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace tavo {

namespace {
const QString kPrefix = QStringLiteral("tavo-");
const QString kSuffix = QStringLiteral(".tavo");

QString lockOf(const QString& file) {
    return file + QStringLiteral(".lock");
}
} // namespace

RecoveryStore::RecoveryStore(QString folder)
    : folder_(folder.isEmpty() ? userStateFolder() : std::move(folder)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::userStateFolder() {
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/tavo"));
}

QString RecoveryStore::ownFile() const {
    return QDir(folder_).filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) +
                                  kSuffix);
}

void RecoveryStore::claim() {
    if (ownLock_)
        return;
    if (!QDir().mkpath(folder_))
        throw EInOutError(
            QCoreApplication::translate("tavo::Recovery", "Der Ordner %1 lässt sich nicht anlegen")
                .arg(folder_));
    auto lock = std::make_unique<QLockFile>(lockOf(ownFile()));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        throw EInOutError(
            QCoreApplication::translate("tavo::Recovery", "Die Sicherungsdatei %1 ist gesperrt")
                .arg(ownFile()));
    ownLock_ = std::move(lock);
}

void RecoveryStore::release() {
    QFile::remove(ownFile());
    ownLock_.reset();
}

QStringList RecoveryStore::orphans() {
    const QString own = QFileInfo(ownFile()).fileName();
    QFileInfoList found = QDir(folder_).entryInfoList({kPrefix + QStringLiteral("*") + kSuffix},
                                                      QDir::Files, QDir::Time);
    QStringList result;
    for (const QFileInfo& file : found) {
        if (file.fileName() == own)
            continue;
        // Taking the lock succeeds only when its program is gone (a lock of a program that no
        // longer runs counts as stale at once).
        auto lock = std::make_unique<QLockFile>(lockOf(file.filePath()));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;
        orphanLocks_[file.filePath()] = std::move(lock);
        result.append(file.filePath());
    }
    return result;
}

QString RecoveryStore::asideFile() const {
    return QDir(folder_).filePath(QStringLiteral("nicht-wiederhergestellt.tavo"));
}

void RecoveryStore::setAside(const QString& orphan) {
    QFile::remove(asideFile());
    if (!QFile::rename(orphan, asideFile()))
        QFile::remove(orphan);
    remove(orphan);
}

void RecoveryStore::remove(const QString& orphan) {
    QFile::remove(orphan);
    // Unlocking removes the lock file.
    orphanLocks_.erase(orphan);
}

} // namespace tavo
