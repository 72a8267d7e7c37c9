/*
 * Opens a folder once, checks who owns it and who may enter, and then works on the files in it
 * through the held descriptor. Open takes a descriptor of the parent and leaves the last component
 * to Sub, which makes, opens and checks it. The result holds either a handle or the reason for
 * refusal, and read, replace and remove test for the handle before they touch anything.
 */
#include "files/OwnFolder.h"

#include "files/FileDescriptor.h"
#include "files/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

// `info` is the fstat result from opening, which replace later passes on. The parent that Open
// builds leaves it zeroed, since Sub uses only the descriptor.
struct OwnFolder::Handle {
    FileDescriptor fd;
    struct stat info { };
};

namespace {

mode_t ModeOf(FolderAccess access)
{
    return access == FolderAccess::OwnerOnly ? 0700 : 0755;
}

QString AccountName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("uid %1").arg(uid);
}

// The mask drops the file type bits: st_mode 040755 gives "0755", and a sticky 041777 gives
// "01777".
QString ModeText(mode_t mode)
{
    return QStringLiteral("0%1").arg(mode & 07777, 3, 8, QLatin1Char('0'));
}

} // namespace

// Defaulted here because unique_ptr can destroy a Handle only where its type is complete.
OwnFolder::OwnFolder() = default;
OwnFolder::~OwnFolder() = default;
OwnFolder::OwnFolder(OwnFolder&&) noexcept = default;
OwnFolder& OwnFolder::operator=(OwnFolder&&) noexcept = default;

OwnFolder::OwnFolder(std::unique_ptr<Handle> handle, QString path, QString error, bool taken)
    : handle_(std::move(handle)), path_(std::move(path)), error_(std::move(error)), taken_(taken)
{
}

OwnFolder OwnFolder::Open(const QString& path, FolderAccess access)
{
    // Cleaning drops a trailing slash, so "/tmp/quillon-1000/" splits into "/tmp" and
    // "quillon-1000". "/" itself leaves an empty name, which Sub refuses.
    const QString cleaned = QDir::cleanPath(path);
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash <= 0 ? QStringLiteral("/") : cleaned.left(slash);
    OwnFolder parent(std::make_unique<Handle>(), parentPath, {});
    // O_PATH needs no read permission on the parent, and such a descriptor is enough for mkdirat
    // and openat.
    parent.handle_->fd.reset(
        ::open(QFile::encodeName(parentPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent.handle_->fd.get() < 0)
        return {nullptr, cleaned, QStringLiteral("%1: %2").arg(parentPath, qt_error_string(errno))};
    return parent.Sub(cleaned.mid(slash + 1), access);
}

// Made with our mode, or found; then opened by name once: O_NOFOLLOW keeps a link planted there
// from being followed, and fstat tells about the folder we really hold.
OwnFolder OwnFolder::Sub(const QString& name, FolderAccess access) const
{
    const QString path = filePath(name);
    if (!ok())
        return {nullptr, path, error_};
    // One plain component only: O_NOFOLLOW covers just the last part of a path, and ".." would
    // lead out of this folder.
    const QByteArray local = QFile::encodeName(name);
    if (local.isEmpty() || local.contains('/') || local == "." || local == "..")
        return {nullptr, path, QStringLiteral("%1 is not a folder name").arg(name)};
    const auto refused = [&path](const QString& why) {
        return OwnFolder(nullptr, path, QStringLiteral("%1 %2").arg(path, why));
    };
    const auto taken = [&path](const QString& why) {
        return OwnFolder(nullptr, path, QStringLiteral("%1 %2").arg(path, why), true);
    };
    const mode_t mode = ModeOf(access);
    // The umask can only take bits away from `mode`, so a folder made here still passes the mode
    // test below. One that exists already goes through the same checks.
    if (::mkdirat(handle_->fd.get(), local.constData(), mode) != 0 && errno != EEXIST)
        return refused(QStringLiteral("cannot be made: %1").arg(qt_error_string(errno)));
    auto handle = std::make_unique<Handle>();
    handle->fd.reset(::openat(handle_->fd.get(), local.constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (handle->fd.get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return taken(QStringLiteral("is not a folder but a link or a file"));
        return refused(QStringLiteral("cannot be opened: %1").arg(qt_error_string(errno)));
    }
    if (::fstat(handle->fd.get(), &handle->info) != 0)
        return refused(qt_error_string(errno));
    if (handle->info.st_uid != ::geteuid())
        return taken(QStringLiteral("belongs to %1, not to %2")
                         .arg(AccountName(handle->info.st_uid), AccountName(::geteuid())));
    // A folder that others could write in may hold what they put there.
    if ((handle->info.st_mode & 0777 & ~mode) != 0)
        return taken(QStringLiteral("has mode %1; only %2 is safe")
                         .arg(ModeText(handle->info.st_mode), ModeText(mode)));
    return {std::move(handle), path, {}};
}

FileOutcome OwnFolder::read(const QString& name, QByteArray& contents) const
{
    contents.clear();
    if (!ok())
        return {EACCES, error_};
    const FileOutcome outcome =
        ReadInFolder(handle_->fd.get(), QFile::encodeName(name), true, contents);
    // A missing file counts as success, with `contents` already cleared above.
    return outcome.error == ENOENT ? FileOutcome{} : outcome;
}

FileOutcome OwnFolder::replace(const QString& name, const QByteArray& contents) const
{
    if (!ok())
        return {EACCES, error_};
    const QByteArray local = QFile::encodeName(name);
    struct stat existing { };
    const bool exists =
        ::fstatat(handle_->fd.get(), local.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // The link itself was examined, not its target, so a link is refused here like a folder.
    if (exists && !S_ISREG(existing.st_mode))
        return {EINVAL, QStringLiteral("not a regular file")};
    return ReplaceInFolder(handle_->fd.get(), handle_->info, local, exists ? &existing : nullptr,
                           contents, ClosedFolder::Fail, FileAccess::OwnerOnly);
}

void OwnFolder::remove(const QString& name) const
{
    // The result is dropped, so a missing file and a failed removal look alike to the caller. Flag
    // 0 leaves folders alone.
    if (ok())
        ::unlinkat(handle_->fd.get(), QFile::encodeName(name).constData(), 0);
}

OwnFolder OwnTemporaryFolder()
{
    return OwnFolder::Open(QDir::tempPath() + QStringLiteral("/quillon-%1").arg(::geteuid()));
}

OwnFolder OwnRuntimeFolder()
{
    const QString userRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!userRuntime.isEmpty()) {
        const OwnFolder runtime = OwnFolder::Open(userRuntime);
        // Only a refused runtime folder leads to the temporary one; if "quillon" inside it is
        // refused, the caller gets that error.
        if (runtime.ok())
            return runtime.Sub(QStringLiteral("quillon"));
    }
    return OwnTemporaryFolder();
}

} // namespace quillon
