#include "platform/privileged/TextAgent.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quillon {

namespace {

// Taken from the system folder only, never from a PATH someone else may have set.
const QString kTextAgent = QStringLiteral("/usr/bin/pkttyagent");
constexpr int RegistrationBoundMs = 10000;

// The agent asks on the controlling terminal, whatever standard input is.
bool HasControllingTerminal()
{
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return false;
    ::close(terminal);
    return true;
}

// Until the agent closes its end (registered, or given up and ended) or the bound passes.
void WaitForClose(int readEnd)
{
    pollfd watched{readEnd, POLLIN, 0};
    char byte = 0;
    for (;;) {
        const int ready = ::poll(&watched, 1, RegistrationBoundMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        const ssize_t got = ::read(readEnd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
    }
}

} // namespace

bool TextAgent::HasDesktop()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool TextAgent::Wanted()
{
    const QFileInfo agent(kTextAgent);
    return !HasDesktop() && HasControllingTerminal() && agent.isFile() && agent.isExecutable();
}

void TextAgent::Serve()
{
    if (agent_.state() != QProcess::NotRunning || !Wanted())
        return;
    // The agent closes the write end of this pipe once polkit has registered it. Not as a
    // fallback agent: polkitd (122) never asks a fallback agent registered for a process.
    std::array<int, 2> notify{};
    if (::pipe2(notify.data(), O_CLOEXEC) != 0)
        return;
    const int writeEnd = notify[1];
    ::fcntl(writeEnd, F_SETFD, 0);
    agent_.setProcessChannelMode(QProcess::ForwardedChannels);
    agent_.setInputChannelMode(QProcess::ForwardedInputChannel);
    agent_.start(kTextAgent,
                 {QStringLiteral("--process"), QString::number(QCoreApplication::applicationPid()),
                  QStringLiteral("--notify-fd"), QString::number(writeEnd)});
    const bool started = agent_.waitForStarted();
    ::close(writeEnd);
    if (started)
        WaitForClose(notify[0]);
    ::close(notify[0]);
}

TextAgent::~TextAgent()
{
    if (agent_.state() == QProcess::NotRunning)
        return;
    agent_.terminate();
    agent_.waitForFinished(1000);
}

} // namespace quillon
