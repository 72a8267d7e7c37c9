#include "platform/AdapterConfig.h"

namespace quillon {

bool IsNetworkAdapter(const AdapterConfig& adapter)
{
    const QString mac = adapter.MACAddress();
    return !mac.isEmpty() && mac.mid(9, 8) != QLatin1String("00:00:00")
        && !adapter.IsServicePlaceholder();
}

} // namespace quillon
