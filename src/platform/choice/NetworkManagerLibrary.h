#pragma once

#include "platform/AdapterConfig.h"
#include "platform/LinkWatch.h"

#include <memory>

namespace quillon {

// The NetworkManager backend lives in a library of its own (quillon-networkmanager), because it
// alone needs libnm and, through it, GLib: a start on a machine without NetworkManager loads
// neither. The library is loaded on the first call and kept for the whole run.
// Each throws PlatformError naming the library and the reason when it cannot be loaded.
std::unique_ptr<AdapterConfigService>
MakeNetworkManagerAdapterService(AdapterConfigService& netlink);
std::unique_ptr<LinkWatch> MakeNetworkManagerLinkWatch(LinksChanged changed);

} // namespace quillon
