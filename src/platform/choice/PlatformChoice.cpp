#include "platform/PlatformChoice.h"

#include "platform/sim/SimPlatform.h"

#ifdef _WIN32
#include "platform/privileged/DesktopAuthorizedPlatform.h"
#include "platform/windows/ApplyServiceClient.h"
#include "platform/windows/WindowsPlatform.h"
#else
#include "platform/choice/OnDemandNetworkManager.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/privileged/ApplyHelper.h"
#include "platform/privileged/DesktopAuthorizedPlatform.h"
#endif

#include <QString>
#include <QtGlobal>

namespace quillon {

std::unique_ptr<Platform> CreatePlatformFromEnvironment()
{
    if (qEnvironmentVariable("QUILLON_PLATFORM") == QLatin1String("sim"))
        return std::make_unique<SimPlatform>(qEnvironmentVariable("QUILLON_SIM_STATE"));
#ifdef _WIN32
    std::unique_ptr<Platform> machine = std::make_unique<WindowsPlatform>();
    // Without the rights, the apply service makes the changes: no UAC prompt at each start.
    // Without the service (the portable zip), the restart through UAC as before.
    if (!machine->accounts().IsUserAdmin() && ApplyServiceClient::Available())
        machine = std::make_unique<DesktopAuthorizedPlatform>(
            std::move(machine), std::make_shared<ApplyServiceClient>());
    return machine;
#else
    std::unique_ptr<Platform> machine = std::make_unique<LinuxPlatform>();
    // Without the rights to change the network, the desktop authorizes each change through
    // polkit; only where that is missing does the stored administrator account come in.
    if (!machine->accounts().IsUserAdmin() && ApplyHelper::Available()) {
        auto helper = std::make_shared<ApplyHelper>();
        // Headless on a terminal, polkit's text agent serves this process from the start.
        helper->ServeTextAgent();
        machine = std::make_unique<DesktopAuthorizedPlatform>(std::move(machine), helper);
    }
    // Outermost: a managed adapter's changes go to NetworkManager, never to the apply helper's
    // netlink writes, which NetworkManager would undo.
    return std::make_unique<NetworkManagerAwarePlatform>(std::move(machine));
#endif
}

} // namespace quillon
