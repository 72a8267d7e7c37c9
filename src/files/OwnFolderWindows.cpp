#include "files/OwnFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <cerrno>

namespace quillon {

// On Windows each account's temporary and profile folders are its own by their inherited
// access lists, which is where these folders live: the folder is made by path, and the files
// in it go through the path-based replacement.
struct OwnFolder::Handle { };

OwnFolder::OwnFolder() = default;
OwnFolder::~OwnFolder() = default;
OwnFolder::OwnFolder(OwnFolder&&) noexcept = default;
OwnFolder& OwnFolder::operator=(OwnFolder&&) noexcept = default;

OwnFolder::OwnFolder(std::unique_ptr<Handle> handle, QString path, QString error, bool taken)
    : handle_(std::move(handle)), path_(std::move(path)), error_(std::move(error)), taken_(taken)
{
}

OwnFolder OwnFolder::Open(const QString& path, FolderAccess)
{
    const QString cleaned = QDir::cleanPath(path);
    if (!QDir().mkpath(cleaned))
        return {nullptr, cleaned, QStringLiteral("%1 cannot be made").arg(cleaned)};
    return {std::make_unique<Handle>(), cleaned, {}};
}

OwnFolder OwnFolder::Sub(const QString& name, FolderAccess access) const
{
    if (!ok())
        return {nullptr, filePath(name), error_};
    return Open(filePath(name), access);
}

FileOutcome OwnFolder::read(const QString& name, QByteArray& contents) const
{
    contents.clear();
    if (!ok())
        return {EACCES, error_};
    return ReadOwnFile(filePath(name), contents);
}

FileOutcome OwnFolder::replace(const QString& name, const QByteArray& contents) const
{
    if (!ok())
        return {EACCES, error_};
    return ReplaceOwnFile(filePath(name), contents, ClosedFolder::Fail, FileAccess::OwnerOnly);
}

void OwnFolder::remove(const QString& name) const
{
    if (!ok())
        return;
    // A file someone reads at that moment is only marked for deletion and keeps its name until
    // the read ends, which is at once: the name is waited for to go, for up to a second.
    const QString path = filePath(name);
    for (int attempt = 0; attempt < 50 && QFileInfo::exists(path); ++attempt) {
        if (attempt > 0)
            Sleep(20);
        QFile::remove(path);
    }
}

OwnFolder OwnTemporaryFolder()
{
    return OwnFolder::Open(QDir::tempPath() + QStringLiteral("/quillon"));
}

OwnFolder OwnRuntimeFolder()
{
    return OwnTemporaryFolder();
}

} // namespace quillon
