#include "platform/linux/AtomicFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int WriteAll(int fd, const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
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

QString TargetOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

} // namespace

int ReplaceFileAtomically(const QString& path, const QByteArray& contents)
{
    const QByteArray target = TargetOf(path).toLocal8Bit();
    mode_t mode = 0644;
    struct stat old { };
    if (::stat(target.constData(), &old) == 0)
        mode = old.st_mode & 07777;

    QByteArray temporary = target + ".quillon-XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    int error = WriteAll(fd.get(), contents);
    if (error == 0 && ::fchmod(fd.get(), mode) != 0)
        error = errno;
    if (const int closeError = fd.release(); error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

int ReadWholeFile(const QString& path, QByteArray& contents)
{
    // Emptied first, so an absent file leaves no old bytes behind; after a failed read it holds
    // the part read so far.
    contents.clear();
    FileDescriptor fd(::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? 0 : errno;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        // A 10000-byte file typically arrives as 4096, 4096 and 1808 bytes, then a read of 0 ends
        // the loop.
        contents.append(buffer, got);
    }
}

} // namespace quillon
