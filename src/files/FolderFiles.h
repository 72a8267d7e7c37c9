#pragma once

#include "files/FileReplacement.h"

#include <QByteArray>

#include <sys/stat.h>

namespace quillon {

// The steps of FileReplacement on a folder already opened and checked, shared with OwnFolder.

// `name` in `folder` (a descriptor), which `folderInfo` describes; `existing` is what stands
// there now (nullptr: nothing).
FileOutcome ReplaceInFolder(int folder, const struct stat& folderInfo, const QByteArray& name,
                            const struct stat* existing, const QByteArray& contents,
                            ClosedFolder closedFolder, FileAccess access);

// The whole regular file `name` in `folder`, opened without following a link; with
// `ownedByUs`, a file of another account is refused. ENOENT when it is not there.
FileOutcome ReadInFolder(int folder, const QByteArray& name, bool ownedByUs, QByteArray& contents);

} // namespace quillon
