#include "platform/windows/WindowsMachineIdentity.h"

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsErrorText.h"

#include <windows.h>

#include <lm.h>

// windows.h maps the name to SetComputerNameW, which would rename our own method here.
#undef SetComputerName

namespace quillon {

namespace {

constexpr qsizetype kWorkgroupNameLength = 63;
constexpr std::int32_t kInvalidWorkgroupName = 2695;
constexpr std::int32_t kDoneRestartNeeded = 1;

} // namespace

QString WindowsMachineIdentity::ComputerName() const
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length))
        return {};
    // On success length no longer counts the terminating zero.
    return QString::fromWCharArray(name, static_cast<qsizetype>(length));
}

std::int32_t WindowsMachineIdentity::RenameComputer(const QString& name)
{
    if (!SetComputerNameExW(ComputerNamePhysicalDnsHostname, Wide(name))) {
        const DWORD error = GetLastError();
        return error ? static_cast<std::int32_t>(error) : kFailedWithoutCode;
    }
    // With no new name given it takes the one just set. A machine in a workgroup has no domain
    // account to rename.
    const NET_API_STATUS renamed =
        NetRenameMachineInDomain(nullptr, nullptr, nullptr, nullptr, NETSETUP_ACCT_CREATE);
    if (renamed != NERR_Success && renamed != NERR_SetupNotJoined)
        return static_cast<std::int32_t>(renamed);
    return kDoneRestartNeeded;
}

bool WindowsMachineIdentity::SetComputerName(const QString& name)
{
    const std::int32_t result = RenameComputer(name);
    return result == 0 || result == kDoneRestartNeeded;
}

QString WindowsMachineIdentity::WorkgroupName() const
{
    LPWSTR name = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    if (NetGetJoinInformation(nullptr, &name, &status) != NERR_Success)
        return {};
    const bool joined = status == NetSetupWorkgroupName || status == NetSetupDomainName;
    // The text is copied before the service's buffer is freed. In the other join states the answer
    // is "".
    const QString text = joined && name ? QString::fromWCharArray(name) : QString();
    NetApiBufferFree(name);
    return text;
}

std::int32_t WindowsMachineIdentity::JoinWorkgroup(const QString& name)
{
    // 63 characters still go to the service; 64 are refused here.
    if (name.size() > kWorkgroupNameLength)
        return kInvalidWorkgroupName;
    return static_cast<std::int32_t>(
        NetJoinDomain(nullptr, Wide(name), nullptr, nullptr, nullptr, 0));
}

QString WindowsMachineIdentity::ErrorText(std::int32_t code) const
{
    return SystemMessage(static_cast<DWORD>(code));
}

} // namespace quillon
