#pragma once

#include "platform/linux/netlink/NetlinkState.h"

namespace quillon {

class NetlinkSocket;

// Single changes of the kernel's IPv4 tables. Each returns 0 or the kernel's errno value.
int AddAddress(NetlinkSocket& socket, const AddressRecord& address);
int DeleteAddress(NetlinkSocket& socket, const AddressRecord& address);
int AddDefaultRoute(NetlinkSocket& socket, const RouteRecord& route);
int DeleteDefaultRoute(NetlinkSocket& socket, const RouteRecord& route);

} // namespace quillon
