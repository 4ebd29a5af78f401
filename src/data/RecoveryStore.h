#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QLockFile;

namespace tavo {

// The recovery files in the user's state folder ($XDG_STATE_HOME/tavo, else
// ~/.local/state/tavo): each running program autosaves its unsaved measurement into a file of
// its own, "tavo-<process id>-<random>.tavo" (earlier programs wrote "tavo-<process id>.tavo"),
// and holds a lock file beside it while it lives. A file whose lock nobody holds was left by a
// program that ended without a clean close; a later program with the same process id names its
// own file otherwise.
class RecoveryStore {
public:
    // The store in `folder` (made on first write); empty: the user's state folder.
    explicit RecoveryStore(QString folder = QString());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    static QString userStateFolder();

    const QString& folder() const { return folder_; }
    // This program's own recovery file.
    QString ownFile() const;
    // Takes the lock of the own file (once) and makes the folder; EInOutError when it cannot.
    void claim();
    // Removes the own file and lets its lock go.
    void release();

    // Files left by programs that no longer run, newest first. Their locks are taken, so no
    // other program offers them at the same time.
    QStringList orphans();
    // Moves `orphan` to a dated name of its own beside it ("nicht-wiederhergestellt-<date and
    // time>.tavo"), which no start offers again and nothing replaces; gives that name. When it
    // cannot be moved it stays where it is (and is offered again): empty.
    QString setAside(const QString& orphan);
    // Removes `orphan` and its lock.
    void remove(const QString& orphan);

private:
    QString folder_;
    QString ownFile_;
    std::unique_ptr<QLockFile> ownLock_;
    std::map<QString, std::unique_ptr<QLockFile>> orphanLocks_;
};

} // namespace tavo
