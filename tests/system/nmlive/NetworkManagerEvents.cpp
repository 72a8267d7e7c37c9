/*
 * Wraps NmLinkWatch, taking over the callback and returning it as a LinkWatch.
 */
#include "platform/networkmanager/NmLinkWatch.h"

namespace quillon {

std::unique_ptr<LinkWatch> WatchNetworkManagerOnly(LinksChanged changed)
{
    return std::make_unique<NmLinkWatch>(std::move(changed));
}

} // namespace quillon
