#include "app/InstanceLock.h"

#include "settings/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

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

InstanceLock::InstanceLock(QString path) : path_(std::move(path))
{
}

InstanceLock::~InstanceLock()
{
    // Closing lets go of the lock. The file stays: removing it would let a start that opened it
    // just before lock a file no longer in place, beside one that opens the new one.
    if (fd_ >= 0)
        ::close(fd_);
}

const QString& InstanceLock::path() const
{
    return path_;
}

QString InstanceLock::error() const
{
    return error_;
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

qint64 InstanceLock::recordedHolder() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.read(32).trimmed().toLongLong();
}

} // namespace quillon
