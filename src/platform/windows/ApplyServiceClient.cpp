/*
 * Sends one encoded request to the apply service over a named pipe and turns the reply into one
 * result code per step. Run opens the pipe, checks who serves it, switches it to message reading
 * and only then lets Exchange write and read. Both transfers are overlapped, so that
 * FinishOverlapped can put a time bound on them. Failures on the way, and replies that do not fit
 * the request, are thrown as PlatformError.
 */
#include "platform/windows/ApplyServiceClient.h"

#include "platform/PlatformError.h"
#include "platform/windows/ApplyServicePipe.h"
#include "platform/windows/WindowsErrorText.h"

#include <QByteArray>

namespace quillon {

namespace {

// Waits this long for a free instance of the pipe while the service answers someone else.
constexpr DWORD kBusyWaitMs = 20000;

// Closes its handle when it goes out of scope, also when Fail throws. Both failure values are
// tested because CreateFileW answers INVALID_HANDLE_VALUE and CreateEventW a null handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) { }
    ~Handle()
    {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

[[noreturn]] void Fail(const QString& what, DWORD code)
{
    throw PlatformError(QStringLiteral("the apply service: %1 (%2: %3)")
                            .arg(what)
                            .arg(code)
                            .arg(SystemMessage(code))
                            .toStdString());
}

HANDLE OpenPipe(const std::wstring& pipe)
{
    // A successful wait reserves nothing: another client can take the free instance before
    // CreateFileW runs again, so the loop goes round. The wait's bound therefore holds for one
    // round, not for the whole call.
    for (;;) {
        // Identification only: the service may learn who we are, never act as us.
        const HANDLE handle = CreateFileW(
            pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD error = GetLastError();
        // The error reported is the one from CreateFileW, taken before the wait could replace it;
        // a wait that times out is thus reported as a busy pipe.
        if (error != ERROR_PIPE_BUSY || !WaitNamedPipeW(pipe.c_str(), kBusyWaitMs))
            Fail(QStringLiteral("its pipe cannot be opened"), error);
    }
}

// Registering a service takes an administrator; the service manager names its process.
bool ServedByTheService(HANDLE pipe)
{
    // Compares the process at the pipe's other end with the process the service manager names. A
    // query that fails counts as a no.
    ULONG server = 0;
    if (!GetNamedPipeServerProcessId(pipe, &server))
        return false;
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == nullptr)
        return false;
    const SC_HANDLE service = OpenServiceW(manager, kApplyServiceName, SERVICE_QUERY_STATUS);
    SERVICE_STATUS_PROCESS status{};
    DWORD size = 0;
    // The handles are closed below before the answer is used, so the result is kept here instead
    // of returning early.
    const bool queried = service != nullptr
        && QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                sizeof status, &size);
    if (service != nullptr)
        CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return queried && status.dwCurrentState == SERVICE_RUNNING && status.dwProcessId == server;
}

QByteArray Exchange(HANDLE pipe, const QByteArray& request)
{
    // Manual-reset and unsignalled at first; the write and the read share it, one after the other.
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    DWORD moved = 0;
    const BOOL written = WriteFile(pipe, request.constData(), static_cast<DWORD>(request.size()),
                                   nullptr, &overlapped);
    // The bound is 120 s for the write and again for the read, so an exchange can take up to about
    // 240 s. A short write counts as a failure too.
    if (!FinishOverlapped(pipe, overlapped, written, kApplyAnswerBound, moved)
        || moved != static_cast<DWORD>(request.size()))
        Fail(QStringLiteral("the request could not be sent"), GetLastError());
    // A message longer than this buffer makes the read fail with ERROR_MORE_DATA, which ends in
    // Fail below.
    QByteArray reply(MaxApplyReplyBytes, Qt::Uninitialized);
    // The event stays signalled after the write. It is cleared, and the structure zeroed, so that
    // nothing of the write carries over into the read.
    ResetEvent(event.get());
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event.get();
    const BOOL read =
        ReadFile(pipe, reply.data(), static_cast<DWORD>(reply.size()), nullptr, &overlapped);
    if (!FinishOverlapped(pipe, overlapped, read, kApplyAnswerBound, moved)) {
        // WAIT_TIMEOUT is what FinishOverlapped leaves as the last error when the bound ran out.
        const DWORD error = GetLastError();
        if (error == WAIT_TIMEOUT)
            throw PlatformError(QStringLiteral("no answer from the apply service within %1 s")
                                    .arg(kApplyAnswerBound.count())
                                    .toStdString());
        Fail(QStringLiteral("no answer"), error);
    }
    // Cuts the buffer to the bytes received, because Run compares the decoded length with the
    // answer's size.
    reply.truncate(static_cast<qsizetype>(moved));
    return reply;
}

} // namespace

const std::wstring ApplyServiceClient::kDefaultPipe = kApplyPipeName;

// A wait that times out means that the pipe exists but its instances are busy, which still counts
// as available.
bool ApplyServiceClient::Available(const std::wstring& pipe)
{
    // Fails at once with ERROR_FILE_NOT_FOUND where no service serves the pipe.
    return WaitNamedPipeW(pipe.c_str(), 1) || GetLastError() == ERROR_SEM_TIMEOUT;
}

ApplyServiceClient::ApplyServiceClient(std::wstring pipe, Server server)
    : pipe_(std::move(pipe)), server_(server)
{
}

std::vector<ResultCode> ApplyServiceClient::Run(const ApplyRequest& request) const
{
    const Handle pipe(OpenPipe(pipe_));
    // Must come before Exchange: the request may not reach a process that merely took the pipe's
    // name.
    if (server_ == Server::TheService && !ServedByTheService(pipe.get()))
        throw PlatformError("the apply service's pipe is served by a program that is not the "
                            "service: nothing was sent to it");
    // A client's end starts in byte mode. In message mode one ReadFile returns one whole reply,
    // which Exchange relies on.
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr))
        Fail(QStringLiteral("its pipe cannot be read by messages"), GetLastError());
    const QByteArray answer = Exchange(pipe.get(), EncodeApplyRequest(request));
    const DecodedApplyReply decoded = DecodeApplyReply(answer);
    // Bytes left over after a decoded reply make the answer invalid as well.
    if (!decoded.reply || decoded.length != answer.size())
        throw PlatformError("the apply service answered something that is not a reply");
    const ApplyReply& reply = *decoded.reply;
    switch (reply.status) {
    case ApplyStatus::Applied:
    case ApplyStatus::Refused:
        // A refused request also comes back with a code per step. The counts must agree, or a
        // caller could not tell which code belongs to which step.
        if (reply.codes.size() != request.steps.size())
            throw PlatformError("the apply service did not answer every step");
        return reply.codes;
    case ApplyStatus::Malformed:
        throw PlatformError(("the apply service refused the request: " + reply.why).toStdString());
    case ApplyStatus::ServiceFailed:
        break;
    }
    throw PlatformError(("the apply service: " + reply.why).toStdString());
}

} // namespace quillon
