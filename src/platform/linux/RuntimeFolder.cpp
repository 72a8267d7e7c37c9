#include "platform/linux/RuntimeFolder.h"

#include <QDir>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

// A folder of ours: made with the given mode, or already there, owned by us and not a link.
bool OwnFolder(const QString& path, mode_t mode)
{
    const QByteArray local = path.toLocal8Bit();
    if (::mkdir(local.constData(), mode) == 0)
        return true;
    struct stat info { };
    return ::lstat(local.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid();
}

} // namespace

QString RuntimeFolder()
{
    if (::geteuid() == 0 && OwnFolder(QStringLiteral("/run/quillon"), 0755))
        return QStringLiteral("/run/quillon");
    const QString userRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!userRuntime.isEmpty() && OwnFolder(userRuntime + QStringLiteral("/quillon"), 0700))
        return userRuntime + QStringLiteral("/quillon");
    return PrivateTemporaryFolder();
}

QString PrivateTemporaryFolder()
{
    const QString temporary = QDir::tempPath() + QStringLiteral("/quillon-%1").arg(::geteuid());
    return OwnFolder(temporary, 0700) ? temporary : QString();
}

} // namespace quillon
