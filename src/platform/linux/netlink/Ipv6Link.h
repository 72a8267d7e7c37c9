#pragma once

#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"
#include "platform/linux/netlink/Ipv6Sysctls.h"
#include "platform/linux/netlink/NetlinkState.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillon {

class NetlinkSocket;

// A link's IPv6 as the kernel holds it (its DNS servers left to the caller): Off when IPv6 is
// disabled on it (or the kernel has none), Automatic when it takes router advertisements and
// makes addresses of their prefixes, Manual otherwise; its global addresses and ::/0 routes.
Ipv6State Ipv6StateOfLink(const std::optional<Ipv6Switches>& switches,
                          const std::vector<Ipv6AddressRecord>& addresses,
                          const std::vector<Ipv6GatewayRecord>& gateways);

// Makes the link's IPv6 addressing `wanted`'s (already checked), its IPv4 untouched:
// - Manual: router advertisements and autoconfiguration off, IPv6 on, then exactly the
//   addresses (permanent) and ::/0 routes given (static; metric 0 is the kernel's own, 1024);
//   what a router gave goes too, since it would come and go with the router.
// - Automatic: IPv6 on, advertisements taken (also while the link forwards) and addresses made
//   of their prefixes; our static addresses and routes go, what routers gave stays. A link
//   that did not take advertisements has IPv6 switched off and on, so that it asks the routers
//   at once rather than waiting for their next advertisement.
// - Off: IPv6 disabled on the link, which takes its addresses and routes with it.
ResultCode PutIpv6Addressing(NetlinkSocket& socket, int linkIndex, const QString& linkName,
                             const Ipv6State& wanted);

} // namespace quillon
