#pragma once

#include "platform/ResultCodes.h"
#include "platform/linux/netlink/NetlinkState.h"

#include <vector>

namespace quillon {

class NetlinkSocket;

// Makes the link's IPv4 addresses exactly the list: the others are removed first, then the
// missing ones are added in list order (so the first of a subnet becomes its primary).
ResultCode MakeAddressesExactly(NetlinkSocket& socket, int linkIndex,
                                const std::vector<AddressRecord>& wanted);

// Makes the link's default routes exactly the list. The new routes are added first; when the
// kernel refuses one, those added so far are taken back and the old routes stay, so the group
// is never left half applied. With leaseRoutesStay, the routes a DHCP client added (any but
// static ones) are left to it: they are the lease's, not gateways of the link's own.
ResultCode MakeDefaultRoutesExactly(NetlinkSocket& socket, int linkIndex,
                                    const std::vector<RouteRecord>& wanted, bool leaseRoutesStay);

} // namespace quillon
