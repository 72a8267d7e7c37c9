#pragma once

#include "platform/Platform.h"
#include "platform/privileged/PrivilegedAdapterConfig.h"

#include <memory>

namespace quillon {

// Accounts as the machine has them, for a program whose changes the desktop authorizes: no
// restart under a stored account is needed.
class DesktopAuthorizedAccounts : public Accounts {
public:
    explicit DesktopAuthorizedAccounts(Accounts& direct) : direct_(direct) { }

    bool IsUserAdmin() const override { return direct_.IsUserAdmin(); }
    bool AuthorizesThroughDesktop() const override { return true; }
    QString CurrentUserName() const override { return direct_.CurrentUserName(); }
    std::uint32_t RelaunchAsUser(const QString& user, const QString& domain,
                                 const QString& password, const QString& programFile,
                                 const QStringList& arguments) override
    {
        return direct_.RelaunchAsUser(user, domain, password, programFile, arguments);
    }
    QString ErrorMessage(std::uint32_t code) const override { return direct_.ErrorMessage(code); }

private:
    Accounts& direct_;
};

// A machine's services for a user without the rights to change its network settings: every
// change that needs them goes through the channel (the apply helper through pkexec, the apply
// service's pipe), reading stays direct, and what is the user's own (printers, scripts,
// autostart) is unchanged.
class DesktopAuthorizedPlatform : public Platform {
public:
    DesktopAuthorizedPlatform(std::unique_ptr<Platform> direct,
                              std::shared_ptr<const ApplyChannel> helper);

    AdapterConfigService& adapters() override { return adapters_; }
    MachineIdentity& identity() override { return identity_; }
    Printers& printers() override { return direct_->printers(); }
    Shell& shell() override { return direct_->shell(); }
    Autostart& autostart() override { return direct_->autostart(); }
    Accounts& accounts() override { return accounts_; }
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override
    {
        return direct_->WatchLinks(std::move(changed));
    }
    // Asking the network needs no rights.
    NetworkProbe* networkProbe() override { return direct_->networkProbe(); }
    // One pkexec, one authorization, for every change of the session.
    std::unique_ptr<ChangeSession> OpenChangeSession() override { return helper_->OpenSession(); }
    NetworkFingerprintReader* fingerprints() override { return direct_->fingerprints(); }
    DesktopProxy* desktopProxy() override { return direct_->desktopProxy(); }

private:
    std::unique_ptr<Platform> direct_;
    std::shared_ptr<const ApplyChannel> helper_;
    std::shared_ptr<GatheredRequest> gathered_;
    PrivilegedAdapterConfigService adapters_;
    PrivilegedMachineIdentity identity_;
    DesktopAuthorizedAccounts accounts_;
};

} // namespace quillon
