/*
 * Registers and removes the Windows service and keeps the SID of the group it admits in the
 * registry under HKEY_LOCAL_MACHINE. InstallApplyService resolves the group before it touches the
 * service manager, so an unknown name changes nothing. It then registers the service, stores the
 * SID and only then starts it, because the starting service reads the SID through
 * AdmittedGroupSid. Installing and removing report through a string that is empty on success, and
 * both accept being run again.
 */
#include "service/ServiceInstall.h"

#include "platform/windows/ApplyServicePipe.h"
#include "platform/windows/WindowsErrorText.h"

#include <sddl.h>

#include <memory>
#include <vector>

namespace quillon {

namespace {

struct ServiceHandleClosing {
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleClosing>;

// Call it directly after the failing call: the code is read first, before building the text can
// overwrite the thread's last error.
QString Failure(const QString& what)
{
    const DWORD code = GetLastError();
    return QStringLiteral("%1: %2 (%3)").arg(what, SystemMessage(code)).arg(code);
}

// A SID given as text is taken as it is, after a check; a name is looked up.
std::optional<std::wstring> GroupSidOf(const QString& group)
{
    PSID sid = nullptr;
    if (group.startsWith(QLatin1String("S-1-"))
        && ConvertStringSidToSidW(reinterpret_cast<LPCWSTR>(group.utf16()), &sid)) {
        LocalFree(sid);
        return group.toStdWString();
    }
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use{};
    // This first call is meant to fail: with no buffers it only reports the sizes needed. A
    // sidSize still 0 afterwards means the name was not found.
    LookupAccountNameW(nullptr, reinterpret_cast<LPCWSTR>(group.utf16()), nullptr, &sidSize,
                       nullptr, &domainSize, &use);
    std::vector<unsigned char> sidBuffer(sidSize);
    // The extra element keeps the buffer from being empty. The domain name is not used, but the
    // lookup wants room for it.
    std::vector<wchar_t> domain(domainSize + 1);
    if (sidSize == 0
        || !LookupAccountNameW(nullptr, reinterpret_cast<LPCWSTR>(group.utf16()), sidBuffer.data(),
                               &sidSize, domain.data(), &domainSize, &use))
        return std::nullopt;
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sidBuffer.data(), &text))
        return std::nullopt;
    std::wstring sidText(text);
    LocalFree(text);
    return sidText;
}

bool KeepGroup(const std::wstring& sid)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kApplyServiceParameters, 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the closing null: "S-1-5-4" has 7 characters, so (7 + 1) *
    // 2 = 16 bytes.
    const LSTATUS written = RegSetValueExW(key, kAdmittedGroupValue, 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(sid.c_str()),
                                           static_cast<DWORD>((sid.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

// The service manager holds its database while it starts the services of a boot: a start
// asked meanwhile waits for it.
bool Start(SC_HANDLE service)
{
    // 100 attempts with 100 ms between them give a locked database about 10 seconds; other errors
    // end the loop at once. True means that the start was accepted, not that the service has
    // reached SERVICE_RUNNING.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (StartServiceW(service, 0, nullptr) || GetLastError() == ERROR_SERVICE_ALREADY_RUNNING)
            return true;
        if (GetLastError() != ERROR_SERVICE_DATABASE_LOCKED)
            return false;
        Sleep(100);
    }
    return false;
}

} // namespace

QString InstallApplyService(const std::wstring& programPath, const QString& group)
{
    const std::optional<std::wstring> sid =
        group.isEmpty() ? std::optional<std::wstring>(kInteractiveUsers) : GroupSidOf(group);
    if (!sid)
        return QStringLiteral("there is no group \"%1\" on this machine").arg(group);
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
    if (!manager)
        return Failure(QStringLiteral("the service manager cannot be opened"));
    // Quoted: Program Files has a blank in it.
    const std::wstring command = L"\"" + programPath + L"\"";
    ServiceHandle service(CreateServiceW(manager.get(), kApplyServiceName, L"Quillon apply service",
                                         SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                         SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, command.c_str(),
                                         nullptr, nullptr, nullptr, nullptr, nullptr));
    // A repeated install opens the existing service and goes on, so the restart rule and the group
    // are written again.
    if (!service && GetLastError() == ERROR_SERVICE_EXISTS)
        service.reset(OpenServiceW(manager.get(), kApplyServiceName, SERVICE_ALL_ACCESS));
    if (!service)
        return Failure(QStringLiteral("the service cannot be registered"));
    // A service that ended unexpectedly comes back, or every user would meet UAC until the next
    // boot.
    SC_ACTION restart[] = {
        {SC_ACTION_RESTART, 5000}, {SC_ACTION_RESTART, 5000}, {SC_ACTION_NONE, 0}};
    // The first two failures each bring a restart after 5 seconds, the third none. The count
    // returns to zero after a day (86400 seconds) without a failure.
    SERVICE_FAILURE_ACTIONSW failure{};
    failure.dwResetPeriod = 24 * 60 * 60;
    failure.cActions = 3;
    failure.lpsaActions = restart;
    if (!ChangeServiceConfig2W(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &failure))
        return Failure(QStringLiteral("the service's restart after a failure cannot be set"));
    // Must come before Start: a service started first would read the previous group, or the
    // default.
    if (!KeepGroup(*sid))
        return Failure(QStringLiteral("the admitted group cannot be kept"));
    if (!Start(service.get()))
        return Failure(QStringLiteral("the service does not start"));
    return {};
}

QString RemoveApplyService()
{
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return Failure(QStringLiteral("the service manager cannot be opened"));
    const ServiceHandle service(OpenServiceW(manager.get(), kApplyServiceName,
                                             SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE));
    if (!service)
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST
            ? QString()
            : Failure(QStringLiteral("the service cannot be opened"));
    // Stopped before it goes, so that its program can be replaced or removed at once.
    SERVICE_STATUS status{};
    // Fails when the service is not running, and then there is nothing to wait for. Otherwise the
    // state is polled for up to about 10 seconds, and the removal goes ahead even if the service
    // has not stopped by then.
    if (ControlService(service.get(), SERVICE_CONTROL_STOP, &status))
        for (int wait = 0; wait < 100 && status.dwCurrentState != SERVICE_STOPPED; ++wait) {
            Sleep(100);
            if (!QueryServiceStatus(service.get(), &status))
                break;
        }
    // A service already marked for deletion counts as removed: the manager drops it once its last
    // handle closes and it has stopped.
    if (!DeleteService(service.get()) && GetLastError() != ERROR_SERVICE_MARKED_FOR_DELETE)
        return Failure(QStringLiteral("the service cannot be removed"));
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kApplyServiceParameters);
    return {};
}

std::wstring AdmittedGroupSid()
{
    wchar_t sid[256] = {};
    // Counted in bytes, one character short of the array: 512 - 2 = 510, so the zeroed last
    // element always ends the text. A value that is missing, of another type or too long gives the
    // interactive users.
    DWORD size = sizeof sid - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kApplyServiceParameters, kAdmittedGroupValue,
                     RRF_RT_REG_SZ, nullptr, sid, &size)
        != ERROR_SUCCESS)
        return kInteractiveUsers;
    return sid;
}

} // namespace quillon
