#include "platform/PlatformChoice.h"

#include "platform/networkmanager/NetworkManagerPlatform.h"
#include "platform/privileged/DesktopAuthorizedPlatform.h"
#include "platform/sim/SimPlatform.h"

#include <QString>
#include <QtGlobal>

namespace quillon {

std::unique_ptr<Platform> CreatePlatformFromEnvironment()
{
    if (qEnvironmentVariable("QUILLON_PLATFORM") == QLatin1String("sim"))
        return std::make_unique<SimPlatform>(qEnvironmentVariable("QUILLON_SIM_STATE"));
    auto machine = std::make_unique<NetworkManagerPlatform>();
    // Without the rights to change the network, the desktop authorizes each change through
    // polkit; only where that is missing does the stored administrator account come in.
    if (!machine->accounts().IsUserAdmin() && ApplyHelper::Available())
        return std::make_unique<DesktopAuthorizedPlatform>(std::move(machine),
                                                           std::make_shared<ApplyHelper>());
    return machine;
}

} // namespace quillon
