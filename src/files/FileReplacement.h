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

// Every file the program writes goes through these two. The path is walked one folder at a time,
// each opened from the one before without following a link, so that no folder can be swapped
// for a link between our looking and our writing. A symbolic link is followed only when it
// belongs to the user we run as (a dotfiles folder), or to root for a folder on the way
// (/var/run), and a file reached through links must be ours too; any other link is refused, so
// that nobody can point our writes (as root: at /etc/passwd) somewhere else. A folder that
// another account could swap is refused as well: one that others may write in without the
// sticky bit, and (unless we are root) one that belongs to neither us nor root. Only regular
// files are read or replaced.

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
// Folders on the way that are not there: an error (ENOENT), or made (with 0777 less the umask),
// each as it is reached, so that none is ever made through a link.
enum class MissingFolders { Fail, Make };
FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder = ClosedFolder::Fail,
                           FileAccess access = FileAccess::AsBefore,
                           MissingFolders missingFolders = MissingFolders::Fail);

// A setting the kernel keeps as a file under /proc (/proc/sys/net/...): the value is written
// where the file is, in one write the kernel takes whole, since such a file takes no temporary
// beside it. Reached by the same walk; a file on any other file system is refused (EXDEV), so
// that this never writes an ordinary file in place. Linux only.
FileOutcome WriteKernelSetting(const QString& path, const QByteArray& value);

} // namespace quillon
