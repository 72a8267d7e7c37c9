#pragma once

#include "platform/Accounts.h"

namespace quillon {

// Accounts of the local machine or its domain, and the restart of the program under another.
class WindowsAccounts : public Accounts {
public:
    // True when the process token holds the Administrators group (S-1-5-32-544) enabled. Under
    // UAC an administrator's unelevated token lists the group for deny only: such a process
    // cannot change the network, so it counts as not an administrator and gets restarted.
    bool IsUserAdmin() const override;
    // Windows asks through the UAC prompt, at the restart, not for each change.
    bool AuthorizesThroughDesktop() const override { return false; }
    // GetUserNameW, names of every length the system allows (UNLEN).
    QString CurrentUserName() const override;
    // With a user: CreateProcessWithLogonW (LOGON_WITH_PROFILE) of the program's full path,
    // started in its folder, command line the program's file name without its folder, then
    // each argument in double quotes ("" for none); an empty domain is the local account
    // database ".", or none for a user@domain name. Without a user (no account stored): the
    // standard elevation prompt (ShellExecuteExW, verb "runas"), 1223 when it is declined.
    std::uint32_t RelaunchAsUser(const QString& user, const QString& domain,
                                 const QString& password, const QString& programFile,
                                 const QStringList& arguments) override;
    QString ErrorMessage(std::uint32_t code) const override;

    static QString relaunchCommandLine(const QString& programFile, const QStringList& arguments);
};

} // namespace quillon
