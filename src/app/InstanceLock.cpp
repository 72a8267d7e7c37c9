#include "app/InstanceLock.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include "files/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillon {

InstanceLock::InstanceLock(QString path) : path_(std::move(path))
{
}

const QString& InstanceLock::path() const
{
    return path_;
}

QString InstanceLock::error() const
{
    return error_;
}

qint64 InstanceLock::recordedHolder() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.read(32).trimmed().toLongLong();
}

#ifdef _WIN32

namespace {

// The locked byte lies far past the process id, so that others can still read who holds it.
constexpr DWORD kLockedOffsetHigh = 0x7fffffff;

// For people and messages only: nothing is decided by what the file says.
void RecordHolder(HANDLE file)
{
    const QByteArray pid = QByteArray::number(qint64(GetCurrentProcessId())) + '\n';
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER
        || !SetEndOfFile(file))
        return;
    WriteFile(file, pid.constData(), DWORD(pid.size()), &written, nullptr);
}

} // namespace

InstanceLock::~InstanceLock()
{
    // Closing lets go of the lock; the file stays, as on other systems.
    if (handle_)
        CloseHandle(handle_);
}

InstanceLock::Outcome InstanceLock::tryTake()
{
    if (handle_)
        return Outcome::Taken;
    // Without FILE_SHARE_DELETE nobody can remove or rename the file while we have it open, so
    // the file we lock is the one the path names. The handle is not inherited by what we start,
    // and Windows lets go of the lock when the process ends, however it ends.
    const HANDLE file = CreateFileW(
        reinterpret_cast<const wchar_t*>(path_.utf16()), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = qt_error_string(int(GetLastError()));
        return Outcome::Unavailable;
    }
    OVERLAPPED where{};
    where.OffsetHigh = kLockedOffsetHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Outcome::HeldByAnother;
        error_ = qt_error_string(int(error));
        return Outcome::Unavailable;
    }
    RecordHolder(file);
    handle_ = file;
    return Outcome::Taken;
}

#else

namespace {

// A file removed or replaced between our open and our lock is opened again; more than a few
// times means someone keeps doing it.
constexpr int kOpenTries = 5;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// For people and messages only: nothing is decided by what the file says.
void RecordHolder(int fd)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
}

} // namespace

InstanceLock::~InstanceLock()
{
    // Closing lets go of the lock. The file stays: removing it would let a start that opened it
    // just before lock a file no longer in place, beside one that opens the new one.
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::Outcome InstanceLock::tryTake()
{
    if (fd_ >= 0)
        return Outcome::Taken;
    const QByteArray path = QFile::encodeName(path_);
    for (int tries = 0; tries < kOpenTries; ++tries) {
        // Not inherited by what we start (DHCP clients outlive us): they would hold the lock on.
        FileDescriptor fd(
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        struct stat opened { };
        if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0) {
            error_ = qt_error_string(errno);
            return Outcome::Unavailable;
        }
        if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            error_ = QStringLiteral("not a regular file of ours");
            return Outcome::Unavailable;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return Outcome::HeldByAnother;
            error_ = qt_error_string(errno);
            return Outcome::Unavailable;
        }
        struct stat named { };
        if (::stat(path.constData(), &named) != 0 || !SameFile(opened, named))
            continue;
        RecordHolder(fd.get());
        fd_ = fd.get();
        fd.release();
        return Outcome::Taken;
    }
    error_ = QStringLiteral("the file keeps being replaced");
    return Outcome::Unavailable;
}

#endif

} // namespace quillon
