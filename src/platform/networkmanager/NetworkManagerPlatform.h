#pragma once

#include "platform/Platform.h"
#include "platform/networkmanager/NetworkManagerAdapterService.h"

#include <memory>

namespace quillon {

// A Linux machine whose adapters NetworkManager may manage: those go through NetworkManager
// (which authorizes a desktop user itself, through polkit), everything else through the
// machine's own services as they are given (directly, or through the apply helper).
class NetworkManagerPlatform : public Platform {
public:
    explicit NetworkManagerPlatform(std::unique_ptr<Platform> machine);

    AdapterConfigService& adapters() override;
    MachineIdentity& identity() override;
    Printers& printers() override;
    Shell& shell() override;
    Autostart& autostart() override;
    Accounts& accounts() override;
    // The machine's own watch (netlink) and NetworkManager's signals: a managed adapter's DNS
    // servers and DHCP state change without any netlink event.
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override;

private:
    std::unique_ptr<Platform> machine_;
    NetworkManagerAdapterService adapters_;
};

} // namespace quillon
