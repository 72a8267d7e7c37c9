#pragma once

#include <QByteArray>
#include <QString>

namespace quillon {

// How a file operation ended: error 0, or the errno value of the step that failed and the
// reason in words for a message ("Permission denied", "not a regular file", ...).
struct FileOutcome {
    int error = 0;
    QString reason;

    bool ok() const { return error == 0; }
};

// Every file the program writes goes through these two. A symbolic link is followed only when
// each link on the way and the file it ends at belong to the user we run as (a dotfiles
// folder); any other link is refused, so that nobody can point our writes (as root: at
// /etc/passwd) somewhere else. Only regular files are read or replaced.

// The whole file; a file that is not there reads as empty.
FileOutcome ReadOwnFile(const QString& path, QByteArray& contents);

// Replaces the file in one step: the contents go to a temporary file beside the target
// (<name>.quillon-XXXXXX, locked while it is written), are flushed to disk and renamed over
// it, so that readers and a crash see the old or the new file, never a part of one. The old
// file's permission bits (and, for root, its owner) are kept; a new file gets 0666 less the
// umask. Temporary files of this pattern that a killed write left behind are removed.
// On failure nothing changed.
enum class ClosedFolder {
    Fail,
    // A file the user may write in a folder that takes no new files (a script beside others
    // that are not ours) is written in place instead, not in one step.
    WriteInPlace,
};
// Who may read the new file: as the old one said, or (for a file that holds a secret) its
// owner alone, whatever the old one allowed.
enum class FileAccess { AsBefore, OwnerOnly };
FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder = ClosedFolder::Fail,
                           FileAccess access = FileAccess::AsBefore);

} // namespace quillon
