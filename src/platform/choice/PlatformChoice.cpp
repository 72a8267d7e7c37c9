#include "platform/PlatformChoice.h"

#include "platform/linux/LinuxPlatform.h"
#include "platform/sim/SimPlatform.h"

#include <QString>
#include <QtGlobal>

namespace quillon {

std::unique_ptr<Platform> CreatePlatformFromEnvironment()
{
    if (qEnvironmentVariable("QUILLON_PLATFORM") == QLatin1String("sim"))
        return std::make_unique<SimPlatform>(qEnvironmentVariable("QUILLON_SIM_STATE"));
    return std::make_unique<LinuxPlatform>();
}

} // namespace quillon
