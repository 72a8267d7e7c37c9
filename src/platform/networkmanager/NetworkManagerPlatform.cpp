#include "platform/networkmanager/NetworkManagerPlatform.h"

namespace quillon {

AdapterConfigService& NetworkManagerPlatform::adapters()
{
    return adapters_;
}

} // namespace quillon
