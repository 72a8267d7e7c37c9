#include "platform/linux/system/AtomicFile.h"

#include "files/FileDescriptor.h"
#include "files/FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillon {

int ReplaceFileAtomically(const QString& path, const QByteArray& contents)
{
    return ReplaceOwnFile(path, contents).error;
}

int ReadWholeFile(const QString& path, QByteArray& contents)
{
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
        contents.append(buffer, got);
    }
}

} // namespace quillon
