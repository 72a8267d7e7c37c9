#include "files/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace quillon {

// On Windows the replacement is QSaveFile's: a temporary file beside the target, renamed over
// it by MoveFileExW with MOVEFILE_REPLACE_EXISTING. There are no symbolic link rules here: a
// user's own folders are not shared with other accounts the way /tmp or a home is with root,
// and the operations that would follow a reparse point are not ours to refuse.

namespace {

FileOutcome Failed(int error, const QString& reason)
{
    return {error, reason};
}

FileOutcome ErrorOf(const QFileDevice& file)
{
    return Failed(file.error() == QFileDevice::PermissionsError ? EACCES : EIO, file.errorString());
}

} // namespace

FileOutcome ReadOwnFile(const QString& path, QByteArray& contents)
{
    contents.clear();
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return ErrorOf(file);
    contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        contents.clear();
        return ErrorOf(file);
    }
    return {};
}

// FileAccess::OwnerOnly asks nothing more here: a file in the user's own profile folder is
// the user's alone by its inherited access list, and a portable folder's is whatever that
// folder's owner chose.
FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder, FileAccess, MissingFolders missingFolders)
{
    if (missingFolders == MissingFolders::Make)
        QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A folder that takes no new files: QSaveFile then writes the file in place.
    file.setDirectWriteFallback(closedFolder == ClosedFolder::WriteInPlace);
    if (!file.open(QIODevice::WriteOnly))
        return ErrorOf(file);
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return ErrorOf(file);
    }
    if (!file.commit())
        return ErrorOf(file);
    return {};
}

} // namespace quillon
