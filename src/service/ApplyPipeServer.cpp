/*
 * Answers apply requests over a message-mode named pipe, one caller at a time. Serve makes a
 * single pipe instance and reuses it: WaitForCaller accepts, ServeCaller reads one message and
 * writes back what Answer returns, and the disconnect frees the instance for the next caller.
 * Answer tests the caller's token before it decodes, then runs the request with CheckServiceStep
 * as the check on its steps. The pipe is overlapped, so each operation brings its own event and
 * OVERLAPPED. Several places wait on the stop event and none resets it, so it must be a
 * manual-reset event.
 */
#include "service/ApplyPipeServer.h"

#include "platform/PlatformError.h"
#include "platform/privileged/ApplySteps.h"
#include "platform/windows/ApplyServicePipe.h"
#include "platform/windows/WindowsErrorText.h"
#include "platform/privileged/ServiceStepCheck.h"

#include <sddl.h>

#include <chrono>
#include <memory>

namespace quillon {

namespace {

using namespace std::chrono_literals;

// A caller that connects and sends nothing holds the pipe no longer than this.
constexpr auto kRequestBound = 10s;
// Nor one that does not take its reply.
constexpr auto kCloseBound = 10s;

struct LocalFreeing {
    void operator()(void* memory) const { LocalFree(memory); }
};

// unique_ptr skips this for a null handle but not for INVALID_HANDLE_VALUE, so a handle that can
// have that value is tested before it is wrapped, as Serve does.
struct HandleClosing {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleClosing>;

// Read and write for the admitted group, not FILE_CREATE_PIPE_INSTANCE: nobody but the
// service serves this pipe. FILE_WRITE_ATTRIBUTES lets the caller read by messages.
std::wstring PipeAccessList(const std::wstring& admittedGroupSid)
{
    // D:P keeps inherited entries out of the list. The SID is pasted in as plain text, so Serve
    // must have passed it through IsSidText first.
    return L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x12018b;;;" + admittedGroupSid + L")";
}

QByteArray Reply(ApplyStatus status, const QString& reason, std::vector<ResultCode> codes = {})
{
    return EncodeApplyReply({status, std::move(codes), reason});
}

// The caller's own token, taken while the service acts as it (identification only).
OwnedHandle CallerToken(HANDLE pipe)
{
    if (!ImpersonateNamedPipeClient(pipe))
        return nullptr;
    HANDLE token = nullptr;
    // TRUE opens the token with the service's own rights; with the caller's, an
    // identification-level impersonation could not open it.
    const BOOL opened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token);
    // Comes before the result is looked at, so a failed open also leaves the caller's identity
    // behind.
    RevertToSelf();
    return OwnedHandle(opened ? token : nullptr);
}

bool CallerIsAdmitted(HANDLE pipe, const std::wstring& groupSid)
{
    const OwnedHandle token = CallerToken(pipe);
    PSID group = nullptr;
    if (!token || !ConvertStringSidToSidW(groupSid.c_str(), &group))
        return false;
    const std::unique_ptr<void, LocalFreeing> freeGroup(group);
    BOOL member = FALSE;
    // The call's own success and its answer must both hold. A group that is in the token but
    // disabled, or there for denying only, does not count as membership.
    return CheckTokenMembership(token.get(), group, &member) && member;
}

enum class ReadOutcome { Read, TooLarge, Failed };

ReadOutcome ReadMessage(HANDLE pipe, QByteArray& message)
{
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    message.resize(MaxApplyRequestBytes);
    DWORD moved = 0;
    const BOOL started =
        ReadFile(pipe, message.data(), static_cast<DWORD>(message.size()), nullptr, &overlapped);
    // A message of exactly MaxApplyRequestBytes still fits the buffer; one byte more ends in
    // ERROR_MORE_DATA. The last error is read straight after the call, before anything else can
    // change it.
    if (!FinishOverlapped(pipe, overlapped, started, kRequestBound, moved))
        return GetLastError() == ERROR_MORE_DATA ? ReadOutcome::TooLarge : ReadOutcome::Failed;
    message.truncate(static_cast<qsizetype>(moved));
    return ReadOutcome::Read;
}

void WriteMessage(HANDLE pipe, const QByteArray& message)
{
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    DWORD moved = 0;
    const BOOL started = WriteFile(pipe, message.constData(), static_cast<DWORD>(message.size()),
                                   nullptr, &overlapped);
    // The result is dropped on purpose: a caller that has gone away needs no reply, and
    // ServeCaller disconnects either way.
    FinishOverlapped(pipe, overlapped, started, kCloseBound, moved);
}

// Disconnecting drops what the caller has not read yet: the caller closes first.
void WaitForCallerToClose(HANDLE pipe)
{
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    char ignored = 0;
    DWORD moved = 0;
    // No second request is expected here. The read ends when the caller closes its end, when it
    // sends something more, or at the bound.
    const BOOL started = ReadFile(pipe, &ignored, 1, nullptr, &overlapped);
    FinishOverlapped(pipe, overlapped, started, kCloseBound, moved);
}

// Waits for a caller, or for the stop event: true when a caller is there.
bool WaitForCaller(HANDLE pipe, HANDLE stop)
{
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    if (ConnectNamedPipe(pipe, &overlapped))
        return true;
    const DWORD error = GetLastError();
    // The caller connected before ConnectNamedPipe was called. That counts as a connection,
    // although the call returns FALSE and the event is not what tells of it.
    if (error == ERROR_PIPE_CONNECTED)
        return true;
    if (error != ERROR_IO_PENDING)
        return false;
    const HANDLE events[] = {event.get(), stop};
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    DWORD moved = 0;
    // With both events set, the lower index wins, so a caller who has just connected is still
    // served before the stop is seen.
    if (woken != WAIT_OBJECT_0) {
        CancelIoEx(pipe, &overlapped);
        // Waits until the cancelled connect has really ended: the system may write to overlapped
        // until then, and it lives on this stack frame.
        GetOverlappedResult(pipe, &overlapped, &moved, TRUE);
        return false;
    }
    return GetOverlappedResult(pipe, &overlapped, &moved, FALSE) != 0;
}

// A SID written out ("S-1-5-4"), nothing else: it goes into the pipe's access list as text.
bool IsSidText(const std::wstring& text)
{
    PSID sid = nullptr;
    if (text.rfind(L"S-1-", 0) != 0 || !ConvertStringSidToSidW(text.c_str(), &sid))
        return false;
    LocalFree(sid);
    // The conversion alone does not settle which characters the text holds. This keeps out those
    // with a meaning in the access list, such as ";" and ")".
    return text.find_first_not_of(L"S0123456789-") == std::wstring::npos;
}

} // namespace

ApplyPipeServer::ApplyPipeServer(std::wstring pipe, std::wstring admittedGroupSid,
                                 AdapterConfigService& adapters, MachineIdentity& identity)
    : pipe_(std::move(pipe)),
      admittedGroupSid_(std::move(admittedGroupSid)),
      adapters_(adapters),
      identity_(identity)
{
}

QByteArray ApplyPipeServer::Answer(HANDLE pipe, const QByteArray& request) const
{
    // Runs on the thread that has just read the message and while the pipe is still connected,
    // since the token comes from impersonating that caller.
    if (!CallerIsAdmitted(pipe, admittedGroupSid_)) {
        ULONG process = 0;
        // On failure process stays 0, and the reply then names process 0.
        GetNamedPipeClientProcessId(pipe, &process);
        return Reply(ApplyStatus::ServiceFailed,
                     QStringLiteral("the caller (process %1) is not a member of the group the "
                                    "service admits")
                         .arg(process));
    }
    const DecodedApplyRequest decoded = DecodeApplyRequest(request);
    if (!decoded.request)
        return Reply(ApplyStatus::Malformed, decoded.error);
    try {
        const ApplyOutcome outcome =
            RunCheckedApplyRequest(*decoded.request, CheckServiceStep, adapters_, identity_);
        return EncodeApplyReply(ReplyOf(*decoded.request, outcome));
    } catch (const PlatformError& error) {
        // A platform failure becomes this caller's reply, so it does not end the loop in Serve.
        return Reply(ApplyStatus::ServiceFailed, QString::fromLocal8Bit(error.what()));
    }
}

void ApplyPipeServer::ServeCaller(HANDLE pipe, HANDLE stop) const
{
    QByteArray request;
    switch (ReadMessage(pipe, request)) {
    case ReadOutcome::Read:
        WriteMessage(pipe, Answer(pipe, request));
        break;
    case ReadOutcome::TooLarge:
        WriteMessage(
            pipe,
            Reply(ApplyStatus::Malformed,
                  QStringLiteral("the request is larger than %1 bytes").arg(MaxApplyRequestBytes)));
        break;
    case ReadOutcome::Failed:
        break;
    }
    // After a stop the wait is skipped to end sooner, at the price that a reply not yet read may
    // be lost.
    if (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0)
        WaitForCallerToClose(pipe);
    DisconnectNamedPipe(pipe);
}

bool ApplyPipeServer::Serve(HANDLE stop)
{
    if (!IsSidText(admittedGroupSid_)) {
        error_ = QStringLiteral("the admitted group \"%1\" is not a SID")
                     .arg(QString::fromStdWString(admittedGroupSid_));
        return false;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            PipeAccessList(admittedGroupSid_).c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        error_ =
            QStringLiteral("the group %1 cannot be admitted: %2")
                .arg(QString::fromStdWString(admittedGroupSid_), SystemMessage(GetLastError()));
        return false;
    }
    // Frees the descriptor on each way out from here; attributes only points to it, so it has to
    // last until the pipe is made.
    const std::unique_ptr<void, LocalFreeing> freeDescriptor(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // The first instance or none: a program that took the name before us gets no caller.
    const HANDLE pipe = CreateNamedPipeW(
        pipe_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
        MaxApplyReplyBytes, MaxApplyRequestBytes, 0, &attributes);
    if (pipe == INVALID_HANDLE_VALUE) {
        error_ = QStringLiteral("the pipe cannot be made: %1").arg(SystemMessage(GetLastError()));
        return false;
    }
    const OwnedHandle ownPipe(pipe);
    // A connect that failed also goes through a disconnect, which clears a caller who came and
    // left before being accepted; without it the instance could not accept again.
    while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0) {
        if (WaitForCaller(pipe, stop))
            ServeCaller(pipe, stop);
        else
            DisconnectNamedPipe(pipe);
    }
    return true;
}

} // namespace quillon
