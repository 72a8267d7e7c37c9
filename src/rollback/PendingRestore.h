#pragma once

#include "files/OwnFolder.h"
#include "rollback/MachineSnapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace quillon {

// A snapshot waiting for the user's answer, kept in a file of the user's runtime folder from
// before the first change until the outcome is decided: the program that took it removes it
// when the user keeps the new settings or once it has restored the old ones. While it exists
// no other activation starts, and the restore watcher puts the old state back at the deadline
// if the program that took it is gone.
struct PendingRestore {
    MachineSnapshot snapshot;
    QDateTime deadline;
    pid_t owner = 0; // the program waiting for the answer
    // Random, given to the watcher on its command line: it acts on this snapshot only.
    QString nonce;

    static QString NewNonce();

    // A program still alive this long after the deadline is stuck: its watcher restores anyway
    // (a restore only changes the groups that differ, so one that ran meanwhile does no harm).
    static constexpr qint64 kStuckOwnerMs = 150 * 1000;
    // Whether its program may still be waiting for the answer: it lives, and is not stuck. A
    // file left behind long ago whose process id now names another program waits for nothing.
    bool awaitsAnswer() const;
};

// The pending file, pending-restore.json in a folder of ours that nobody else can write in
// (OwnFolder): the folder is opened once and the file is only ever reached through it, never
// through a link, and only a regular file of ours is read.
class PendingRestoreFile {
public:
    // In OwnRuntimeFolder().
    static PendingRestoreFile Default();
    // The file at that path (the watcher's argument), in a folder that must be ours.
    static PendingRestoreFile At(const QString& path);

    // Whether the folder is ours; error() says why not.
    bool ok() const;
    const QString& error() const;
    QString path() const;

    // Written atomically, readable by the user only; false when it cannot be.
    bool save(const PendingRestore& pending) const;
    // nullopt when there is no such file or it holds no pending restore.
    std::optional<PendingRestore> load() const;
    void remove() const;

private:
    PendingRestoreFile(OwnFolder folder, QString name);
    OwnFolder folder_;
    QString name_;
};

// Whether a process of that id is alive (a zombie counts as gone).
bool ProcessAlive(pid_t pid);

} // namespace quillon
