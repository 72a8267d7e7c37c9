/*
 * Asks a question on a terminal and waits for the answer while the Qt event loop keeps running.
 * AskOnTerminal writes the prompt, calls the WaitForAnswer built for the platform and then ends
 * the prompt line. Both versions start from NoAnswer and run a local event loop, which ends on a
 * line of input, Ctrl+C, the time limit or the application quitting; the first two set Keep or
 * Restore before they quit it. Ctrl+C arrives outside the loop, through a pipe on POSIX systems
 * and an atomic flag on Windows.
 */
#include "ui/terminal/TerminalKeepQuestion.h"

#include "lang/LangText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cstring>
#include <optional>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillon {

namespace {

#ifndef _WIN32
// At file scope because the signal handler has no other way to reach it; -1 marks an end that is
// not open. Only one InterruptAsAnswer may exist at a time, since they would share this pair.
int interruptPipe[2] = {-1, -1};

void OnInterrupt(int)
{
    // A signal handler may call very little, but write() is allowed: the byte wakes the event
    // loop, which then sets the answer in ordinary code.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(interruptPipe[1], &byte, 1);
}

// Ctrl+C answers Restore for as long as the question stands, instead of ending the program.
class InterruptAsAnswer {
public:
    InterruptAsAnswer()
    {
        // Non-blocking, so the handler cannot hang on a full pipe; close-on-exec, so child
        // programs do not inherit the ends. If this fails, Ctrl+C keeps its previous effect and
        // readEnd() stays negative.
        if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action { };
        action.sa_handler = OnInterrupt;
        ::sigemptyset(&action.sa_mask);
        installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
    }
    ~InterruptAsAnswer()
    {
        // The previous handler comes back before the pipe is closed; otherwise a late Ctrl+C could
        // write to a closed or reused descriptor.
        if (installed_)
            ::sigaction(SIGINT, &previous_, nullptr);
        for (int& end : interruptPipe) {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    }
    InterruptAsAnswer(const InterruptAsAnswer&) = delete;
    InterruptAsAnswer& operator=(const InterruptAsAnswer&) = delete;

    int readEnd() const { return interruptPipe[0]; }

private:
    struct sigaction previous_ { };
    bool installed_ = false;
};

KeepAnswer WaitForAnswer(int seconds)
{
    // Declared before the notifiers, so it is destroyed after them and the pipe outlives the
    // notifier that watches it.
    const InterruptAsAnswer interrupt;
    KeepAnswer answer = KeepAnswer::NoAnswer;
    QEventLoop loop;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char line[256];
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line);
        // At the end of input the descriptor stays readable, so a notifier left enabled would fire
        // over and over.
        if (got <= 0) {
            input.setEnabled(false); // no terminal to answer from: wait for the time
            return;
        }
        // Only the line break counts, not what was typed: "no" and Enter arrive as three bytes and
        // still mean Keep.
        if (std::memchr(line, '\n', static_cast<std::size_t>(got))) {
            answer = KeepAnswer::Keep;
            loop.quit();
        }
    });
    std::optional<QSocketNotifier> interrupted;
    if (interrupt.readEnd() >= 0) {
        interrupted.emplace(interrupt.readEnd(), QSocketNotifier::Read);
        QObject::connect(&*interrupted, &QSocketNotifier::activated, &loop, [&] {
            answer = KeepAnswer::Restore;
            loop.quit();
        });
    }
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
    return answer;
}
#else
std::atomic<bool> interruptedByConsole{false};

// Ctrl+C answers Restore for as long as the question stands, instead of ending the program.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT)
        return FALSE;
    interruptedByConsole = true;
    return TRUE;
}

KeepAnswer WaitForAnswer(int seconds)
{
    // Clears a Ctrl+C left over from an earlier question, before the handler can set the flag
    // anew.
    interruptedByConsole = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    // Console input cannot be waited on by the event loop: a thread reads the line. It may
    // outlive the question (nobody answers), so what it found is shared with it.
    enum LineState { Waiting, GotLine, InputEnded };
    auto line = std::make_shared<std::atomic<int>>(Waiting);
    std::thread([line] {
        char text[256];
        *line = std::fgets(text, sizeof text, stdin) ? GotLine : InputEnded;
    }).detach();
    KeepAnswer answer = KeepAnswer::NoAnswer;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Ctrl+C is checked first, so it wins over a line found on the same tick. InputEnded
        // reaches the return, and the question stands until the time is up.
        if (interruptedByConsole)
            answer = KeepAnswer::Restore;
        else if (*line == GotLine)
            answer = KeepAnswer::Keep;
        else
            return;
        loop.quit();
    });
    poll.start(50);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    return answer;
}
#endif

void Write(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
    std::fflush(out);
}

} // namespace

KeepAnswer AskOnTerminal(std::FILE* out, int seconds)
{
    Write(out,
          LangText(Text::KeepTheseSettings).arg(seconds) + QStringLiteral(" [Enter: ")
              + LangText(Text::Keep) + QStringLiteral(", Ctrl+C: ") + LangText(Text::Restore)
              + QStringLiteral("] "));
    const KeepAnswer answer = WaitForAnswer(seconds);
    Write(out, QStringLiteral("\n"));
    return answer;
}

} // namespace quillon
