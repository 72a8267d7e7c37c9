#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quillon {

// What RelaunchAsUser answers when the system refused the account (a wrong password, no such
// user): ERROR_LOGON_FAILURE.
inline constexpr std::uint32_t kLogonFailure = 1326;

class Accounts {
public:
    virtual ~Accounts() = default;
    // Effective uid 0 or the CAP_NET_ADMIN capability.
    virtual bool IsUserAdmin() const = 0;
    // Changes that need rights are authorized by the desktop (polkit) for this user, so no
    // restart under a stored administrator account is needed.
    virtual bool AuthorizesThroughDesktop() const = 0;
    // The login name of the user running the process; "" when it cannot be read in 15 characters.
    virtual QString CurrentUserName() const = 0;
    // Starts programFile with arguments under the account. 0 when the new process started,
    // 1326 on a logon failure, another system error number otherwise. Does not wait for it.
    // The password goes only to the logon prompt, never to argv or the environment.
    virtual std::uint32_t RelaunchAsUser(const QString& user, const QString& domain,
                                         const QString& password, const QString& programFile,
                                         const QStringList& arguments) = 0;
    // The system's message text for an error number.
    virtual QString ErrorMessage(std::uint32_t code) const = 0;
};

} // namespace quillon
