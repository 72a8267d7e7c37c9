#include "platform/linux/DetachedProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace quillon {

namespace {

// A read that a signal cannot cut short (async-signal-safe, for the forked processes too).
ssize_t ReadRetrying(int fd, void* buffer, std::size_t size)
{
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Only async-signal-safe calls from here on: the parent may have other threads.
[[noreturn]] void RunGrandchild(const char* path, char* const* argv, int reportFd)
{
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    // Our own descriptors (sockets, locks) are none of the program's business.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(path, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

// The middle process: leaves the session, forks the program and tells the parent its pid once
// the exec has succeeded (the close-on-exec pipe then reads empty).
[[noreturn]] void RunMiddle(const char* path, char* const* argv, int pidFd)
{
    ::setsid();
    int exec[2];
    if (::pipe2(exec, O_CLOEXEC) != 0)
        ::_exit(1);
    const pid_t pid = ::fork();
    if (pid < 0)
        ::_exit(1);
    if (pid == 0) {
        ::close(exec[0]);
        RunGrandchild(path, argv, exec[1]);
    }
    ::close(exec[1]);
    int error = 0;
    if (ReadRetrying(exec[0], &error, sizeof error) > 0)
        ::_exit(1);
    [[maybe_unused]] const ssize_t ignored = ::write(pidFd, &pid, sizeof pid);
    ::_exit(0);
}

} // namespace

std::optional<pid_t> SpawnDetached(const QString& program, const QStringList& arguments)
{
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> storage{path};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return std::nullopt;
    }
    if (middle == 0) {
        ::close(report[0]);
        RunMiddle(path.constData(), argv.data(), report[1]);
    }
    ::close(report[1]);
    pid_t pid = 0;
    const ssize_t got = ReadRetrying(report[0], &pid, sizeof pid);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) { }
    if (got != sizeof pid)
        return std::nullopt;
    return pid;
}

} // namespace quillon
