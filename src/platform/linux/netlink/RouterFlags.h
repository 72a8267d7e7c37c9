#pragma once

#include <optional>

namespace quillon {

class NetlinkSocket;

// What the link's routers last said about DHCPv6 in their advertisements, as the kernel keeps it
// for the link (IFLA_INET6_FLAGS).
struct RouterFlags {
    bool received = false; // an advertisement has come since IPv6 was last switched on
    bool managed = false; // M: addresses from DHCPv6
    bool otherConfiguration = false; // O: DNS and the like from DHCPv6, addresses not
};

// The link's flags as they are now; nullopt when the link or its IPv6 is gone.
std::optional<RouterFlags> ReadRouterFlags(NetlinkSocket& socket, int linkIndex);

// The flags of the link's first advertisement, waiting for one up to `milliseconds`; nullopt when
// none came in that time.
std::optional<RouterFlags> AwaitRouterAdvertisement(NetlinkSocket& socket, int linkIndex,
                                                    int milliseconds);

} // namespace quillon
