#include "platform/windows/WindowsAccounts.h"

#include "platform/windows/CommandLineText.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <lmcons.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon {

namespace {

// The longest user name (UNLEN) and its terminator.
constexpr DWORD kUserNameBuffer = UNLEN + 1;

// The token's groups, or an empty buffer when they cannot be read.
std::vector<unsigned char> TokenGroupsOf(HANDLE token)
{
    DWORD size = 0;
    // This call is meant to fail: it only reports the size needed, which varies with the number of
    // groups.
    GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenGroups, buffer.data(), size, &size))
        buffer.clear();
    return buffer;
}

bool HoldsEnabled(const std::vector<unsigned char>& groups, PSID wanted)
{
    if (groups.empty())
        return false;
    // The SID pointers in the list point into this same buffer. Moving the vector keeps them
    // valid, but those in a copy would still point into the old block.
    const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
    for (DWORD i = 0; i < list->GroupCount; ++i) {
        const SID_AND_ATTRIBUTES& group = list->Groups[i];
        // The first entry with the wanted SID decides. Being listed is not enough: it must be
        // enabled and not marked for deny only.
        if (EqualSid(group.Sid, wanted))
            return (group.Attributes & SE_GROUP_ENABLED)
                && !(group.Attributes & SE_GROUP_USE_FOR_DENY_ONLY);
    }
    return false;
}

// The logon's domain as CreateProcessWithLogonW wants it: a name given as user@domain (UPN)
// takes none, an account without a domain is the local account database ".".
std::optional<QString> LogonDomain(const QString& user, const QString& domain)
{
    if (!domain.isEmpty())
        return domain;
    if (user.contains(QLatin1Char('@')))
        return std::nullopt;
    return QStringLiteral(".");
}

std::uint32_t Elevate(const QString& programFile, const QStringList& arguments)
{
    // Wide() returns pointers into these strings, so both need names that outlive the call below.
    const QString program = QDir::toNativeSeparators(programFile);
    const QString parameters = QuotedArguments(arguments);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = Wide(program);
    info.lpParameters = Wide(parameters);
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return 0;
    return GetLastError();
}

} // namespace

bool WindowsAccounts::IsUserAdmin() const
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const std::vector<unsigned char> groups = TokenGroupsOf(token);
    // The groups have been copied, so the token is no longer needed, and closing it here covers
    // every return below.
    CloseHandle(token);
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // The two sub-authorities, 32 and 544, make up S-1-5-32-544. A SID from this call is released
    // with FreeSid, after the comparison.
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators))
        return false;
    const bool admin = HoldsEnabled(groups, administrators);
    FreeSid(administrators);
    return admin;
}

QString WindowsAccounts::CurrentUserName() const
{
    wchar_t name[kUserNameBuffer] = {};
    DWORD length = kUserNameBuffer;
    if (!GetUserNameW(name, &length))
        return {};
    return QString::fromWCharArray(name);
}

QString WindowsAccounts::relaunchCommandLine(const QString& programFile,
                                             const QStringList& arguments)
{
    const QString fileName = QFileInfo(programFile).fileName();
    // C:/Tools/app.exe without arguments gives app.exe "".
    return fileName + QLatin1Char(' ')
        + (arguments.isEmpty() ? QStringLiteral("\"\"") : QuotedArguments(arguments));
}

std::uint32_t WindowsAccounts::RelaunchAsUser(const QString& user, const QString& domain,
                                              const QString& password, const QString& programFile,
                                              const QStringList& arguments)
{
    if (user.isEmpty())
        return Elevate(programFile, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessWithLogonW may write into the command line.
    std::wstring commandLine = relaunchCommandLine(programFile, arguments).toStdWString();
    // The program by its full path, started in its own folder: the other account need not see
    // our current directory.
    const QString program = QDir::toNativeSeparators(QFileInfo(programFile).absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(QFileInfo(programFile).absolutePath());
    const std::optional<QString> logonDomain = LogonDomain(user, domain);
    SetLastError(0);
    if (CreateProcessWithLogonW(Wide(user), logonDomain ? Wide(*logonDomain) : nullptr,
                                reinterpret_cast<LPCWSTR>(password.utf16()), LOGON_WITH_PROFILE,
                                Wide(program), commandLine.data(), CREATE_DEFAULT_ERROR_MODE,
                                nullptr, Wide(folder), &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 0;
    }
    return GetLastError();
}

QString WindowsAccounts::ErrorMessage(std::uint32_t code) const
{
    return SystemMessage(code);
}

} // namespace quillon
