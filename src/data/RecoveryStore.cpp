/*
 * Manages autosave files by name and lock. A program calls claim() to hold its own file's lock and
 * release() when it closes. orphans() takes the locks of files left behind, and setAside() or
 * remove() then settles each one and lets its lock go.
 */
#include "data/RecoveryStore.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace tavo {

namespace {
const QString kPrefix = QStringLiteral("tavo-");
const QString kSuffix = QStringLiteral(".tavo");

// The added ending keeps lock files out of the "tavo-*.tavo" search in orphans().
QString lockOf(const QString& file) {
    return file + QStringLiteral(".lock");
}
} // namespace

// ownFile_ is built from folder_, so folder_ must stay declared first. Nothing is created on disk
// yet.
RecoveryStore::RecoveryStore(QString folder)
    : folder_(folder.isEmpty() ? userStateFolder() : std::move(folder)),
      ownFile_(QDir(folder_).filePath(
          kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
          QString::number(QRandomGenerator::system()->generate64(), 16) + kSuffix)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::userStateFolder() {
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/tavo"));
}

QString RecoveryStore::ownFile() const {
    return ownFile_;
}

// ownLock_ is set only after success, so a call that threw can be repeated.
void RecoveryStore::claim() {
    if (ownLock_)
        return;
    if (!QDir().mkpath(folder_))
        throw EInOutError(
            QCoreApplication::translate("tavo::Recovery", "Der Ordner %1 lässt sich nicht anlegen")
                .arg(folder_));
    auto lock = std::make_unique<QLockFile>(lockOf(ownFile()));
    // With 0 a lock never goes stale through age, however long its program runs.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        throw EInOutError(
            QCoreApplication::translate("tavo::Recovery", "Die Sicherungsdatei %1 ist gesperrt")
                .arg(ownFile()));
    ownLock_ = std::move(lock);
}

void RecoveryStore::release() {
    // The file goes while the lock is still held; unlocked first, it could be taken for an orphan
    // by another program.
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
        // Keeping the lock object keeps the lock. The key is the very path returned, so setAside()
        // and remove() need that same string.
        orphanLocks_[file.filePath()] = std::move(lock);
        result.append(file.filePath());
    }
    return result;
}

QString RecoveryStore::setAside(const QString& orphan) {
    // Without the "tavo-" prefix the new name no longer matches the search. A second file within
    // the same second gets "-2" before the suffix.
    const QString stem = QDir(folder_).filePath(
        QStringLiteral("nicht-wiederhergestellt-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    QString aside = stem + kSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-%1").arg(n) + kSuffix;
    // rename() never replaces a file that exists.
    if (!QFile::rename(orphan, aside)) {
        // Letting the lock go allows a later search to find the file again.
        orphanLocks_.erase(orphan);
        return QString();
    }
    orphanLocks_.erase(orphan);
    return aside;
}

void RecoveryStore::remove(const QString& orphan) {
    QFile::remove(orphan);
    // Unlocking removes the lock file.
    orphanLocks_.erase(orphan);
}

} // namespace tavo
