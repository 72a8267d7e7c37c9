#pragma once

#include "platform/AdapterConfig.h"
#include "platform/LinkWatch.h"

namespace quillon {

// The function the quillon-networkmanager library exports under
// kMakeNetworkManagerAdaptersSymbol: the adapters of this machine, those NetworkManager manages
// through it, the others through `netlink`. The caller owns the service.
using MakeNetworkManagerAdaptersFunction = AdapterConfigService* (*)(AdapterConfigService& netlink);
inline constexpr char kMakeNetworkManagerAdaptersSymbol[] = "quillon_make_networkmanager_adapters";

// Exported under kMakeNetworkManagerLinkWatchSymbol: NetworkManager's own signals on the
// adapters it manages (NmLinkWatch). The caller owns the watch.
using MakeNetworkManagerLinkWatchFunction = LinkWatch* (*)(LinksChanged changed);
inline constexpr char kMakeNetworkManagerLinkWatchSymbol[] =
    "quillon_make_networkmanager_link_watch";

} // namespace quillon
