#pragma once

#include "platform/linux/netlink/NetlinkState.h"

namespace quillon {

class NetlinkSocket;

// Single changes of the kernel's IPv4 tables. Each returns 0 or the kernel's errno value.
int AddAddress(NetlinkSocket& socket, const AddressRecord& address);
int DeleteAddress(NetlinkSocket& socket, const AddressRecord& address);
int AddDefaultRoute(NetlinkSocket& socket, const RouteRecord& route);
int DeleteDefaultRoute(NetlinkSocket& socket, const RouteRecord& route);

// The same for IPv6; an address added is permanent (no lifetime), a route added is a static
// one unless it names its protocol, and one deleted must name the protocol it was added with.
int AddIpv6Address(NetlinkSocket& socket, const Ipv6AddressRecord& address);
int DeleteIpv6Address(NetlinkSocket& socket, const Ipv6AddressRecord& address);
int AddIpv6DefaultRoute(NetlinkSocket& socket, const Ipv6GatewayRecord& route);
int DeleteIpv6DefaultRoute(NetlinkSocket& socket, const Ipv6GatewayRecord& route);

} // namespace quillon
