/*
 * Picks the folders for the program's own state and temporary files, passing each candidate
 * through OwnFolder and reporting a refusal as an empty path.
 */
#include "platform/linux/system/RuntimeFolder.h"

#include "files/OwnFolder.h"

#include <QtGlobal>

#include <unistd.h>

namespace quillon {

QString RuntimeFolder()
{
    // Root falls through to the per-user folder when /run/quillon cannot be had, so a failure here
    // is not yet final.
    if (::geteuid() == 0) {
        const OwnFolder run =
            OwnFolder::Open(QStringLiteral("/run/quillon"), FolderAccess::OthersMayRead);
        if (run.ok())
            return run.path();
    }
    const OwnFolder user = OwnRuntimeFolder();
    return user.ok() ? user.path() : QString();
}

QString PrivateTemporaryFolder()
{
    const PrivateFolderPlace temporary = FindPrivateTemporaryFolder();
    if (!temporary.error.isEmpty())
        qWarning("Quillon: %s", qPrintable(temporary.error));
    return temporary.path;
}

PrivateFolderPlace FindPrivateTemporaryFolder()
{
    const OwnFolder temporary = OwnTemporaryFolder();
    if (!temporary.ok())
        return {{}, temporary.error(), temporary.taken()};
    return {temporary.path(), {}, false};
}

} // namespace quillon
