// The entry of the quillon-networkmanager library, which the platform choice loads.
#include "platform/networkmanager/NetworkManagerEntry.h"

#include "platform/networkmanager/NetworkManagerAdapterService.h"
#include "platform/networkmanager/NmLinkWatch.h"

#include <QtGlobal>

// C linkage keeps the name unmangled, so that it can be found as
// kMakeNetworkManagerAdaptersSymbol. The service keeps only a reference to netlink, which must
// therefore outlive it.
extern "C" Q_DECL_EXPORT quillon::AdapterConfigService*
quillon_make_networkmanager_adapters(quillon::AdapterConfigService& netlink)
{
    return new quillon::NetworkManagerAdapterService(netlink);
}

extern "C" Q_DECL_EXPORT quillon::LinkWatch*
quillon_make_networkmanager_link_watch(quillon::LinksChanged changed)
{
    return new quillon::NmLinkWatch(std::move(changed));
}
