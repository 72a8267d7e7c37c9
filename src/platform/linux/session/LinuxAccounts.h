#pragma once

#include "platform/Accounts.h"

#include <optional>
#include <sys/types.h>

namespace quillon {

// Accounts of the local machine. The restart under another account runs
//   su --login --whitelist-environment=<display variables> --shell=/bin/sh --command=<cmd> --
//   <user>
// on a pseudo-terminal and types the password at su's prompt; <cmd> starts the program,
// every piece single-quoted, in a session of its own (setsid -f) so that it outlives su and
// the terminal. The environment also names the user who asked (QUILLON_STARTED_BY, a user id), so
// that the new instance can start that user's scripts as that user, never as the stored account.
class LinuxAccounts : public Accounts {
public:
    bool IsUserAdmin() const override;
    bool AuthorizesThroughDesktop() const override { return false; }
    // "" when the name has more than 15 characters, like the 16-character buffer of the
    // system call the callers were written for.
    QString CurrentUserName() const override;
    // Local accounts only: a domain other than "", " ", "localhost", "127.0.0.1", "." or this
    // machine's name gives 1355. 1326 also for an unknown user and for a password that cannot
    // be typed at a terminal (control characters, more than 511 bytes); 2 when the program
    // file does not exist, 5 when the account may not run it, 1907 when su asks for a
    // new password, 1460 when su does not finish.
    std::uint32_t RelaunchAsUser(const QString& user, const QString& domain,
                                 const QString& password, const QString& programFile,
                                 const QStringList& arguments) override;
    QString ErrorMessage(std::uint32_t code) const override;

    // The text as one word of a POSIX shell command: single-quoted, quotes inside escaped.
    static QString shellQuoted(const QString& text);
    static bool isLocalDomain(const QString& domain);
};

// The user who restarted this program under the stored account, when that user is not the one
// we run as now; nullopt for a program started in any other way.
std::optional<uid_t> RestartedFor();

} // namespace quillon
