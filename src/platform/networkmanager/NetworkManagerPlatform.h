#pragma once

#include "platform/linux/LinuxPlatform.h"
#include "platform/networkmanager/NetworkManagerAdapterService.h"

namespace quillon {

// A Linux machine whose adapters NetworkManager may manage: those go through NetworkManager,
// everything else as on any Linux machine.
class NetworkManagerPlatform : public LinuxPlatform {
public:
    AdapterConfigService& adapters() override;

private:
    NetworkManagerAdapterService adapters_{LinuxPlatform::adapters()};
};

} // namespace quillon
