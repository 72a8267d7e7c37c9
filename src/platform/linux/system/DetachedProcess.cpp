#include "platform/linux/system/DetachedProcess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <pwd.h>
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

// What the forked processes need, all made before the fork.
struct Prepared {
    const char* path;
    char* const* argv;
    char* const* environment;
    const char* folder; // nullptr: ours
    const SpawnAccount* account; // nullptr: ours
};

[[noreturn]] void ReportAndExit(int reportFd, int error)
{
    [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

// Groups first, then the group, then the user: once the user id is given up nothing else can
// be. Every step must succeed, or the program does not run at all.
void BecomeAccount(const SpawnAccount& account, int reportFd)
{
    if (::setgroups(account.groups.size(), account.groups.data()) != 0
        || ::setresgid(account.gid, account.gid, account.gid) != 0
        || ::setresuid(account.uid, account.uid, account.uid) != 0)
        ReportAndExit(reportFd, errno);
    if (account.uid != 0 && ::setuid(0) == 0)
        ReportAndExit(reportFd, EPERM);
}

// Only async-signal-safe calls from here on: the parent may have other threads.
[[noreturn]] void RunGrandchild(const Prepared& prepared, int reportFd)
{
    if (prepared.account)
        BecomeAccount(*prepared.account, reportFd);
    if (prepared.folder && ::chdir(prepared.folder) != 0)
        ReportAndExit(reportFd, errno);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    // Our own descriptors (sockets, locks) are none of the program's business.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(prepared.path, prepared.argv, prepared.environment);
    ReportAndExit(reportFd, errno);
}

// The middle process: leaves the session, forks the program and tells the parent its pid once
// the exec has succeeded (the close-on-exec pipe then reads empty).
[[noreturn]] void RunMiddle(const Prepared& prepared, int pidFd)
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
        RunGrandchild(prepared, exec[1]);
    }
    ::close(exec[1]);
    int error = 0;
    if (ReadRetrying(exec[0], &error, sizeof error) > 0)
        ::_exit(1);
    [[maybe_unused]] const ssize_t ignored = ::write(pidFd, &pid, sizeof pid);
    ::_exit(0);
}

// Ours, with what names the account changed to its own.
std::vector<QByteArray> EnvironmentFor(const SpawnAccount* account)
{
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (account
            && (variable.startsWith("HOME=") || variable.startsWith("USER=")
                || variable.startsWith("LOGNAME=")))
            continue;
        environment.push_back(variable);
    }
    if (account) {
        environment.push_back("HOME=" + account->home);
        environment.push_back("USER=" + account->name);
        environment.push_back("LOGNAME=" + account->name);
    }
    return environment;
}

std::vector<char*> Pointers(std::vector<QByteArray>& items)
{
    std::vector<char*> pointers;
    for (QByteArray& item : items)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::optional<SpawnAccount> AccountOf(uid_t uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    SpawnAccount account{uid, entry.pw_gid, {}, entry.pw_name, entry.pw_dir};
    int count = 64;
    account.groups.resize(size_t(count));
    if (::getgrouplist(entry.pw_name, entry.pw_gid, account.groups.data(), &count) < 0) {
        account.groups.resize(size_t(count));
        if (::getgrouplist(entry.pw_name, entry.pw_gid, account.groups.data(), &count) < 0)
            return std::nullopt;
    }
    account.groups.resize(size_t(count));
    return account;
}

std::optional<pid_t> SpawnDetached(const QString& program, const QStringList& arguments,
                                   const SpawnOptions& options)
{
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> storage{path};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    const std::vector<char*> argv = Pointers(storage);
    const SpawnAccount* account = options.account ? &*options.account : nullptr;
    std::vector<QByteArray> environmentStorage = EnvironmentFor(account);
    const std::vector<char*> environment = Pointers(environmentStorage);
    const QByteArray folder = QFile::encodeName(options.folder);
    const Prepared prepared{path.constData(), argv.data(), environment.data(),
                            folder.isEmpty() ? nullptr : folder.constData(), account};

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
        RunMiddle(prepared, report[1]);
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
