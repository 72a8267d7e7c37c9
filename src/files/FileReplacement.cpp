/*
 * Reads and replaces files without following links that belong to someone else. Both entry points
 * first resolve the path to its final target. A replacement is written to a locked temporary file
 * in the target's folder and renamed over it, so a reader sees the old contents or the new, never
 * a mixture. The lock also tells a working writer from a dead one, which lets each replacement
 * clear away what earlier ones left. Writing in place is the fallback for a folder that takes no
 * new files.
 */
#include "files/FileReplacement.h"

#include "files/FileDescriptor.h"

#include <QFile>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

// As the kernel allows.
constexpr int kMaxLinksFollowed = 40;
constexpr int kNameTries = 100;
const QByteArray kTemporaryInfix = ".quillon-";
constexpr int kRandomLength = 6;

FileOutcome Failed(int error)
{
    return {error, qt_error_string(error)};
}

FileOutcome Failed(int error, const QString& reason)
{
    return {error, reason};
}

QString UserName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("uid %1").arg(uid);
}

FileOutcome ForeignLink(const QByteArray& owned, uid_t owner)
{
    return Failed(EACCES,
                  QStringLiteral("a symbolic link that is not followed, since %1 belongs to %2, "
                                 "not to %3")
                      .arg(QFile::decodeName(owned), UserName(owner), UserName(::geteuid())));
}

FileOutcome NotRegular()
{
    return Failed(EINVAL, QStringLiteral("not a regular file"));
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened
// as a folder.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    // Without a slash lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

// Where the path leads: itself, or the end of a chain of links that are all ours.
struct Target {
    FileOutcome outcome;
    QByteArray path;
    bool exists = false;
    // Describes the target only when exists is true.
    struct stat info { };
};

// A missing target is no error: the outcome stays good with exists false, and path names where the
// file would be made.
Target Resolve(const QString& path)
{
    Target target;
    target.path = QFile::encodeName(path);
    const uid_t me = ::geteuid();
    for (int followed = 0;; ++followed) {
        if (::lstat(target.path.constData(), &target.info) != 0) {
            // Not there, also below a file in place of a folder. A link of ours to a file not
            // made yet (a dotfiles folder being set up) is fine.
            if (errno != ENOENT && errno != ENOTDIR)
                target.outcome = Failed(errno);
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            // Ownership of the end matters only when a link led there. A file named directly may
            // be another user's, as when root edits it.
            if (followed > 0 && target.info.st_uid != me)
                target.outcome = ForeignLink(target.path, target.info.st_uid);
            else if (!S_ISREG(target.info.st_mode))
                target.outcome = NotRegular();
            return target;
        }
        // Checked before the link is read, so another user's link cannot choose the target.
        if (target.info.st_uid != me) {
            target.outcome = ForeignLink(target.path, target.info.st_uid);
            return target;
        }
        // Forty links are followed; a forty-first ends in ELOOP.
        if (followed == kMaxLinksFollowed) {
            target.outcome = Failed(ELOOP);
            return target;
        }
        QByteArray next(PATH_MAX, '\0');
        const ssize_t size = ::readlink(target.path.constData(), next.data(), size_t(next.size()));
        // readlink cuts a long result silently and adds no terminator, so a completely filled
        // buffer is taken as too long.
        if (size < 0 || size >= next.size()) {
            target.outcome = Failed(size < 0 ? errno : ENAMETOOLONG);
            return target;
        }
        next.truncate(size);
        // A relative link counts from its own folder: "/home/u/a" pointing to "b/c" leads to
        // "/home/u/b/c".
        target.path = next.startsWith('/') ? next : FolderOf(target.path) + '/' + next;
    }
}

// umask() can only be read by setting it, which would briefly change it for every thread, so the
// value comes from the kernel's status text, in octal.
mode_t Umask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// Returns 0 or the errno value. A write may take only part of the data, so the loop goes on from
// where it stopped.
int WriteAll(int fd, const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsTemporaryName(const QByteArray& entry, const QByteArray& prefix)
{
    // For "settings.ini" this accepts "settings.ini.quillon-Ab3dE9" but not a longer or shorter
    // ending, so similarly named files are left alone.
    if (entry.size() != prefix.size() + kRandomLength || !entry.startsWith(prefix))
        return false;
    for (const char c : entry.mid(prefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// A temporary file of ours that no writer holds any more: a writer locks its file from the
// moment it exists until it is renamed, and the kernel lets go of the lock when the writer dies.
void RemoveIfLeftOver(int folder, const QByteArray& entry)
{
    FileDescriptor fd(
        ::openat(folder, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // The lock attempt comes last and does not wait: failing to get it means a writer is still at
    // work.
    struct stat info { };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Between the open and the lock the writer may have renamed its file, or the name may have
    // passed to a new one. Only if the name still leads to the locked file is it removed.
    struct stat named { };
    if (::fstatat(folder, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && SameFile(info, named))
        ::unlinkat(folder, entry.constData(), 0);
}

void RemoveLeftovers(int folder, const QByteArray& name)
{
    // Opened anew so that the listing has its own descriptor: closedir closes it, and the caller's
    // folder stays open.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const QByteArray prefix = name + kTemporaryInfix;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (IsTemporaryName(entryName, prefix))
            RemoveIfLeftOver(folder, entryName);
    }
    ::closedir(dir);
}

QByteArray RandomName(const QByteArray& prefix)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = prefix;
    // The subtraction leaves out the string's terminator.
    for (int i = 0; i < kRandomLength; ++i)
        name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return name;
}

// A new temporary file beside the target, locked by us. Made by name and locked at once; a
// cleaner that removed it in between (it looked left over) makes us start again.
FileOutcome CreateTemporary(int folder, const QByteArray& name, FileDescriptor& fd,
                            QByteArray& temporary)
{
    for (int tries = 0; tries < kNameTries; ++tries) {
        temporary = RandomName(name + kTemporaryInfix);
        // O_EXCL makes sure the file is new, and 0600 keeps it private until WriteTemporary sets
        // the final mode. On a retry, reset also closes the previous file and so drops its lock.
        fd.reset(::openat(folder, temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            return Failed(errno);
        }
        struct stat mine { };
        struct stat named { };
        // This lock waits, since a cleaner may hold the file for a moment while it decides.
        if (::flock(fd.get(), LOCK_EX) != 0 || ::fstat(fd.get(), &mine) != 0)
            return Failed(errno);
        if (::fstatat(folder, temporary.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(mine, named))
            return {};
    }
    // With no descriptor left, ReplaceOwnFile will not unlink a name that is not ours.
    fd.reset();
    return Failed(EEXIST);
}

FileOutcome WriteTemporary(int fd, const QByteArray& contents, const Target& target,
                           FileAccess access)
{
    if (const int error = WriteAll(fd, contents); error != 0)
        return Failed(error);
    // An existing file keeps its permission bits; a new one gets 0666 less the umask, so 022 gives
    // 0644.
    mode_t mode = target.exists ? target.info.st_mode & 07777 : 0666 & ~Umask();
    if (access == FileAccess::OwnerOnly)
        mode = (mode & S_IRWXU) | S_IRUSR | S_IWUSR;
    if (::fchmod(fd, mode) != 0)
        return Failed(errno);
    // Root writing a user's file must not take it from them.
    if (target.exists && ::geteuid() == 0
        && (target.info.st_uid != 0 || target.info.st_gid != ::getegid())
        && ::fchown(fd, target.info.st_uid, target.info.st_gid) != 0)
        return Failed(errno);
    // Must precede the rename, or a crash could leave the new name on data that never reached the
    // disk.
    if (::fsync(fd) != 0)
        return Failed(errno);
    return {};
}

// Only for a target that Resolve let through: a regular file at the end of our own links.
FileOutcome WriteInPlace(const Target& target, const QByteArray& contents)
{
    // O_TRUNC empties the file at the open, so from here a failure cannot bring the old contents
    // back.
    FileDescriptor fd(
        ::open(target.path.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return Failed(errno);
    if (const int error = WriteAll(fd.get(), contents); error != 0)
        return Failed(error);
    if (::fsync(fd.get()) != 0)
        return Failed(errno);
    return {};
}

} // namespace

FileOutcome ReadOwnFile(const QString& path, QByteArray& contents)
{
    contents.clear();
    const Target target = Resolve(path);
    // A missing file gives success with empty contents, the same as an empty file.
    if (!target.outcome.ok() || !target.exists)
        return target.outcome;
    // Not blocking: a FIFO put in the file's place must not hang us before fstat tells.
    FileDescriptor fd(
        ::open(target.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return Failed(errno);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return Failed(errno);
    // Asked of the open descriptor, because the path may have changed hands since Resolve looked
    // at it.
    if (!S_ISREG(info.st_mode))
        return NotRegular();
    // The size is only a hint; the loop reads until the end, even if the file grows meanwhile.
    contents.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            // A failed read leaves nothing behind, so partial contents are never taken for the
            // file.
            contents.clear();
            return Failed(error);
        }
        if (got == 0)
            return {};
        contents.append(buffer, got);
    }
}

FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder, FileAccess access)
{
    const Target target = Resolve(path);
    if (!target.outcome.ok())
        return target.outcome;
    // Renaming needs write permission on the folder only, so without this check a read-only file
    // would be replaced. AT_EACCESS asks for the effective user, as Resolve does.
    if (target.exists && ::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);
    // The later steps work relative to this descriptor, so temporary file and target stay in one
    // folder even if its path is renamed.
    FileDescriptor folder(
        ::open(FolderOf(target.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return Failed(errno);
    const QByteArray name = NameOf(target.path);
    RemoveLeftovers(folder.get(), name);

    FileDescriptor fd;
    QByteArray temporary;
    FileOutcome outcome = CreateTemporary(folder.get(), name, fd, temporary);
    // EACCES here means the folder refuses new files. Only an existing target, and a caller that
    // allows it, leads to writing in place; otherwise the error is returned.
    if (outcome.error == EACCES && target.exists && closedFolder == ClosedFolder::WriteInPlace)
        return WriteInPlace(target, contents);
    if (outcome.ok())
        outcome = WriteTemporary(fd.get(), contents, target, access);
    // Both names lie in the same folder, so the rename swaps the file in one step.
    if (outcome.ok()
        && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        outcome = Failed(errno);
    // Our lock on the temporary file lasts until here, past the rename; the data is on disk.
    if (!outcome.ok() && fd.get() >= 0)
        ::unlinkat(folder.get(), temporary.constData(), 0);
    return outcome;
}

} // namespace quillon
