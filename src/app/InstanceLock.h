#pragma once

#include <QString>
#include <QtGlobal>

namespace quillon {

// The lock that makes a process the first Quillon of its user: an flock(2) on a file (on
// Windows LockFileEx), held for as long as the process lives. The kernel lets go of it when the
// process ends, however it ends (a crash, SIGKILL), so whether another process holds the lock is
// the only thing that decides: the file's contents (the holder's process id, written for people and
// messages) never do, and a file left empty, or naming a process that is gone, is taken over at
// once.
class InstanceLock {
public:
    enum class Outcome {
        Taken, // we hold it now
        HeldByAnother, // a live process holds it
        Unavailable, // the file cannot be opened or locked; error() says why
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome tryTake();
    const QString& path() const;
    QString error() const;
    // The process id the holder wrote, 0 when the file names none.
    qint64 recordedHolder() const;

private:
    QString path_;
#ifdef _WIN32
    void* handle_ = nullptr; // a HANDLE
#else
    int fd_ = -1;
#endif
    QString error_;
};

} // namespace quillon
