#include "platform/linux/session/PtyLogon.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds SecondPromptQuiet{300};

// Pointer arrays for execve, built before the fork: the child of a threaded program may only
// make system calls.
std::vector<char*> pointersOf(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    return 128 + WTERMSIG(waitStatus);
}

// Everything the program writes to its terminal until the prompt; only the last line is needed.
class PromptWatch {
public:
    void add(const char* data, ssize_t size)
    {
        lastLine_.append(data, size);
        const qsizetype lineBreak =
            std::max(lastLine_.lastIndexOf('\n'), lastLine_.lastIndexOf('\r'));
        if (lineBreak >= 0)
            lastLine_.remove(0, lineBreak + 1);
    }
    bool prompting() const { return PtyLogon::endsWithPrompt(lastLine_); }

private:
    QByteArray lastLine_;
};

} // namespace

bool PtyLogon::endsWithPrompt(const QByteArray& output)
{
    if (output.contains('\n') || output.contains('\r'))
        return false;
    QByteArray line = output;
    while (line.endsWith(' '))
        line.chop(1);
    return line.size() > 1 && line.endsWith(':');
}

PtyLogon::Result PtyLogon::run(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment, QByteArray secret,
                               std::chrono::milliseconds timeout)
{
    Result result;
    QByteArray answer = secret + '\n';
    wipe(secret);
    std::vector<char*> argPointers = pointersOf(argv);
    std::vector<char*> envPointers = pointersOf(environment);

    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        result.startError = errno;
        wipe(answer);
        return result;
    }
    if (pid == 0) {
        ::close_range(3, ~0U, 0);
        ::execve(argPointers[0], argPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);

    const auto deadline = Clock::now() + timeout;
    PromptWatch watch;
    int waitStatus = 0;
    bool exited = false;
    bool askedAgain = false;
    std::optional<Clock::time_point> secondPromptSince;
    char buffer[4096];
    while (!exited && Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{master, POLLIN, 0};
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
        // After a hang-up the read fails at once instead of blocking.
        const ssize_t got = ready > 0 ? ::read(master, buffer, sizeof buffer) : 0;
        if (got > 0)
            watch.add(buffer, got);
        if (got > 0 && watch.prompting() && !result.prompted) {
            writeAll(master, answer);
            wipe(answer);
            result.prompted = true;
            watch = PromptWatch();
        } else if (got > 0) {
            // su writes "su: " and its failure message separately: only a colon that nothing
            // follows for a while is a second prompt.
            secondPromptSince = watch.prompting() ? std::optional(Clock::now()) : std::nullopt;
        }
        exited = ::waitpid(pid, &waitStatus, WNOHANG) == pid;
        if (!exited && secondPromptSince
            && Clock::now() - *secondPromptSince >= SecondPromptQuiet) {
            askedAgain = true;
            break;
        }
        // Once the program has closed its terminal, poll() reports the hang-up at once on every
        // call: sleep on waitpid's answer instead of spinning.
        if (ready > 0 && got <= 0 && !exited)
            ::usleep(10000);
    }
    explicit_bzero(buffer, sizeof buffer);
    wipe(answer);

    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &waitStatus, 0);
        result.outcome = askedAgain ? Outcome::AskedAgain : Outcome::TimedOut;
    } else {
        result.outcome = Outcome::Exited;
        result.exitStatus = statusOf(waitStatus);
    }
    ::close(master);
    return result;
}

} // namespace quillon
