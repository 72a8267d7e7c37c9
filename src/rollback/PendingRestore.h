#pragma once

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

    // $XDG_RUNTIME_DIR/quillon/pending-restore.json (a private folder when there is none).
    static QString DefaultPath();

    // Written atomically, readable by the user only; false when it cannot be.
    bool save(const QString& path) const;
    // nullopt when there is no such file or it holds no pending restore.
    static std::optional<PendingRestore> load(const QString& path);
    static void remove(const QString& path);

    // A program still alive this long after the deadline is stuck: its watcher restores anyway
    // (a restore only changes the groups that differ, so one that ran meanwhile does no harm).
    static constexpr qint64 kStuckOwnerMs = 150 * 1000;
    // Whether its program may still be waiting for the answer: it lives, and is not stuck. A
    // file left behind long ago whose process id now names another program waits for nothing.
    bool awaitsAnswer() const;
};

// Whether a process of that id is alive (a zombie counts as gone).
bool ProcessAlive(pid_t pid);

} // namespace quillon
