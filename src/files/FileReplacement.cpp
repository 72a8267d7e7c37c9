#include "files/FileReplacement.h"

#include "files/FileDescriptor.h"
#include "files/FolderFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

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

FileOutcome Swappable(const QByteArray& folder, const QString& why)
{
    return Failed(
        EACCES, QStringLiteral("%1 is not followed, since %2").arg(QFile::decodeName(folder), why));
}

bool OpenToOthers(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether an account other than ours could put another folder or a link in place of `entry`
// (a folder inside `parent`): "" when none can. Root may go into an ordinary user's folders (a
// portable settings.ini beside a user's copy of the program): since no link of theirs is
// followed, what they can swap in only leads to places they could write to themselves.
QString SwappableBy(const struct stat& parent, const struct stat& entry)
{
    const uid_t me = ::geteuid();
    if (OpenToOthers(parent) && (parent.st_mode & S_ISVTX) == 0)
        return QStringLiteral("the folder above it is open to other accounts");
    if (me == 0)
        return {};
    if (parent.st_uid != me && parent.st_uid != 0)
        return QStringLiteral("the folder above it belongs to %1").arg(UserName(parent.st_uid));
    if (entry.st_uid != me && entry.st_uid != 0)
        return QStringLiteral("it belongs to %1").arg(UserName(entry.st_uid));
    return {};
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Root making a folder in a user's folder makes it the user's, as a file there is.
bool GiveToFolderOwner(int folder, const struct stat& folderInfo, const QByteArray& name)
{
    if (::geteuid() != 0 || folderInfo.st_uid == 0)
        return true;
    return ::fchownat(folder, name.constData(), folderInfo.st_uid, folderInfo.st_gid,
                      AT_SYMLINK_NOFOLLOW)
        == 0;
}

// The folders walked so far, each opened from the one before (the first is "/"), so that ".."
// goes back to the folder we actually came from.
class FolderChain {
public:
    FolderChain() { enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), {}); }
    ~FolderChain()
    {
        for (const Step& step : steps_)
            ::close(step.fd);
    }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

    bool ok() const { return steps_.back().fd >= 0; }
    int fd() const { return steps_.back().fd; }
    const struct stat& info() const { return steps_.back().info; }
    const QByteArray& path() const { return steps_.back().path; }
    QByteArray pathOf(const QByteArray& name) const
    {
        return (path() == "/" ? path() : path() + '/') + name;
    }

    void enter(int fd, const QByteArray& name)
    {
        Step step{fd, {}, steps_.empty() ? QByteArray("/") : pathOf(name)};
        if (fd >= 0 && ::fstat(fd, &step.info) != 0) {
            ::close(fd);
            step.fd = -1;
        }
        steps_.push_back(step);
    }
    void up()
    {
        if (steps_.size() > 1) {
            ::close(steps_.back().fd);
            steps_.pop_back();
        }
    }
    void backToRoot()
    {
        while (steps_.size() > 1)
            up();
    }
    // Hands the last folder's descriptor over.
    int take()
    {
        const int fd = steps_.back().fd;
        steps_.back().fd = -1;
        return fd;
    }

private:
    struct Step {
        int fd;
        struct stat info;
        QByteArray path;
    };
    std::vector<Step> steps_;
};

QList<QByteArray> Components(const QByteArray& path)
{
    QList<QByteArray> components;
    for (const QByteArray& component : path.split('/')) {
        if (!component.isEmpty() && component != ".")
            components.append(component);
    }
    return components;
}

// Where the path leads: the folder that holds the file (opened, checked) and its name there.
struct Target {
    FileOutcome outcome;
    FileDescriptor folder;
    struct stat folderInfo { };
    QByteArray name;
    QByteArray path; // as followed, for messages
    bool exists = false;
    // Describes the target only when exists is true.
    struct stat info { };
};

// Walks the path one component at a time from the root folder's descriptor, never by name
// again: a folder swapped for a link between two steps is not followed. Links on the way are
// followed when they are ours or root's (/var/run); the file's own links only when ours, and a
// file reached through them must be ours too.
// Reading ends the walk at a folder that is not there (nothing to read); writing fails there or
// makes it.
enum class Walk { Read, Write };

Target Resolve(const QString& path, Walk walk, MissingFolders missing)
{
    Target target;
    const uid_t me = ::geteuid();
    FolderChain chain;
    QList<QByteArray> rest = Components(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    bool fileLinked = false;
    for (int followed = 0; chain.ok() && !rest.isEmpty();) {
        const QByteArray name = rest.takeFirst();
        if (name == "..") {
            chain.up();
            continue;
        }
        const bool last = rest.isEmpty();
        struct stat info { };
        if (::fstatat(chain.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                target.outcome = Failed(errno);
                return target;
            }
            // Not there. A link of ours to a file not made yet (a dotfiles folder being set
            // up) is fine.
            if (last || walk == Walk::Read) {
                target.path = chain.pathOf(name);
                target.name = last ? name : QByteArray();
                break;
            }
            if (missing == MissingFolders::Fail) {
                target.outcome = Failed(ENOENT);
                return target;
            }
            if ((::mkdirat(chain.fd(), name.constData(), 0777) != 0 && errno != EEXIST)
                || !GiveToFolderOwner(chain.fd(), chain.info(), name)
                || ::fstatat(chain.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                target.outcome = Failed(errno);
                return target;
            }
        }
        if (S_ISLNK(info.st_mode)) {
            if (info.st_uid != me && (last || info.st_uid != 0)) {
                target.outcome = ForeignLink(chain.pathOf(name), info.st_uid);
                return target;
            }
            if (++followed > kMaxLinksFollowed) {
                target.outcome = Failed(ELOOP);
                return target;
            }
            QByteArray next(PATH_MAX, '\0');
            const ssize_t size =
                ::readlinkat(chain.fd(), name.constData(), next.data(), size_t(next.size()));
            if (size < 0 || size >= next.size()) {
                target.outcome = Failed(size < 0 ? errno : ENAMETOOLONG);
                return target;
            }
            next.truncate(size);
            fileLinked = fileLinked || last;
            if (next.startsWith('/'))
                chain.backToRoot();
            rest = Components(next) + rest;
            continue;
        }
        if (last) {
            target.path = chain.pathOf(name);
            target.name = name;
            target.exists = true;
            target.info = info;
            if (fileLinked && info.st_uid != me)
                target.outcome = ForeignLink(target.path, info.st_uid);
            else if (!S_ISREG(info.st_mode))
                target.outcome = NotRegular();
            break;
        }
        if (!S_ISDIR(info.st_mode)) {
            // Below a file in place of a folder nothing is there to read.
            if (walk == Walk::Write)
                target.outcome = Failed(ENOTDIR);
            else
                target.path = chain.pathOf(name);
            return target;
        }
        const struct stat parent = chain.info();
        chain.enter(
            ::openat(chain.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
            name);
        if (!chain.ok()) {
            target.outcome = Failed(errno);
            return target;
        }
        if (!SameFile(info, chain.info())) {
            target.outcome = Swappable(chain.path(), QStringLiteral("it was replaced meanwhile"));
            return target;
        }
        if (const QString why = SwappableBy(parent, chain.info()); !why.isEmpty()) {
            target.outcome = Swappable(chain.path(), why);
            return target;
        }
    }
    if (!chain.ok()) {
        target.outcome = Failed(errno);
        return target;
    }
    if (target.name.isEmpty() && target.path.isEmpty()) {
        target.outcome = Failed(EISDIR);
        return target;
    }
    target.folderInfo = chain.info();
    target.folder.reset(chain.take());
    return target;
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

FileOutcome WriteTemporary(int fd, const QByteArray& contents, const struct stat& folderInfo,
                           const struct stat* existing, FileAccess access)
{
    if (const int error = WriteAll(fd, contents); error != 0)
        return Failed(error);
    mode_t mode = existing ? existing->st_mode & 07777 : 0666 & ~Umask();
    if (access == FileAccess::OwnerOnly)
        mode = (mode & S_IRWXU) | S_IRUSR | S_IWUSR;
    if (::fchmod(fd, mode) != 0)
        return Failed(errno);
    // Root writing a user's file must not take it from them; a new one in a user's folder is
    // theirs too.
    const uid_t owner = existing ? existing->st_uid : folderInfo.st_uid;
    const gid_t group = existing ? existing->st_gid : folderInfo.st_gid;
    if (::geteuid() == 0 && (existing || owner != 0) && (owner != 0 || group != ::getegid())
        && ::fchown(fd, owner, group) != 0)
        return Failed(errno);
    if (::fsync(fd) != 0)
        return Failed(errno);
    return {};
}

// Only for a file that is there and was let through: a regular file at the end of our own links.
FileOutcome WriteInPlace(int folder, const QByteArray& name, const struct stat& existing,
                         const QByteArray& contents)
{
    FileDescriptor fd(
        ::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return Failed(errno);
    if (!SameFile(info, existing))
        return NotRegular();
    if (::ftruncate(fd.get(), 0) != 0)
        return Failed(errno);
    if (const int error = WriteAll(fd.get(), contents); error != 0)
        return Failed(error);
    if (::fsync(fd.get()) != 0)
        return Failed(errno);
    return {};
}

} // namespace

FileOutcome ReadInFolder(int folder, const QByteArray& name, bool ownedByUs, QByteArray& contents)
{
    contents.clear();
    // Not blocking: a FIFO put in the file's place must not hang us before fstat tells.
    FileDescriptor fd(
        ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        return error == ELOOP
            ? Failed(EACCES, QStringLiteral("a symbolic link that is not followed"))
            : Failed(error);
    }
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return Failed(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular();
    if (ownedByUs && info.st_uid != ::geteuid())
        return Failed(EACCES, QStringLiteral("it belongs to %1").arg(UserName(info.st_uid)));
    contents.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            contents.clear();
            return Failed(error);
        }
        if (got == 0)
            return {};
        contents.append(buffer, got);
    }
}

FileOutcome ReplaceInFolder(int folder, const struct stat& folderInfo, const QByteArray& name,
                            const struct stat* existing, const QByteArray& contents,
                            ClosedFolder closedFolder, FileAccess access)
{
    if (existing && ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);
    RemoveLeftovers(folder, name);

    FileDescriptor fd;
    QByteArray temporary;
    FileOutcome outcome = CreateTemporary(folder, name, fd, temporary);
    if (outcome.error == EACCES && existing && closedFolder == ClosedFolder::WriteInPlace)
        return WriteInPlace(folder, name, *existing, contents);
    if (outcome.ok())
        outcome = WriteTemporary(fd.get(), contents, folderInfo, existing, access);
    if (outcome.ok() && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        outcome = Failed(errno);
    // Our lock on the temporary file lasts until here, past the rename; the data is on disk.
    if (!outcome.ok() && fd.get() >= 0)
        ::unlinkat(folder, temporary.constData(), 0);
    return outcome;
}

FileOutcome ReadOwnFile(const QString& path, QByteArray& contents)
{
    contents.clear();
    const Target target = Resolve(path, Walk::Read, MissingFolders::Fail);
    if (!target.outcome.ok() || !target.exists)
        return target.outcome;
    return ReadInFolder(target.folder.get(), target.name, false, contents);
}

FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder, FileAccess access,
                           MissingFolders missingFolders)
{
    const Target target = Resolve(path, Walk::Write, missingFolders);
    if (!target.outcome.ok())
        return target.outcome;
    return ReplaceInFolder(target.folder.get(), target.folderInfo, target.name,
                           target.exists ? &target.info : nullptr, contents, closedFolder, access);
}

FileOutcome WriteKernelSetting(const QString& path, const QByteArray& value)
{
    const Target target = Resolve(path, Walk::Read, MissingFolders::Fail);
    if (!target.outcome.ok())
        return target.outcome;
    if (!target.exists)
        return Failed(ENOENT);
    FileDescriptor fd(::openat(target.folder.get(), target.name.constData(),
                               O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    struct statfs fileSystem { };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || ::fstatfs(fd.get(), &fileSystem) != 0)
        return Failed(errno);
    if (!SameFile(info, target.info) || !S_ISREG(info.st_mode))
        return NotRegular();
    if (fileSystem.f_type != PROC_SUPER_MAGIC)
        return Failed(EXDEV, QStringLiteral("not a setting of the kernel's"));
    if (const int error = WriteAll(fd.get(), value); error != 0)
        return Failed(error);
    return {};
}

} // namespace quillon
