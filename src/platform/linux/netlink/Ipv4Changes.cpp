#include "platform/linux/netlink/Ipv4Changes.h"

#include "platform/linux/netlink/ErrnoResult.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/NetlinkWriter.h"

#include <linux/rtnetlink.h>

#include <algorithm>
#include <cerrno>

namespace quillon {

namespace {

template<typename Record> bool Contains(const std::vector<Record>& list, const Record& record)
{
    return std::find(list.begin(), list.end(), record) != list.end();
}

template<typename Record> std::vector<Record> OnLink(std::vector<Record> records, int linkIndex)
{
    for (Record& record : records)
        record.linkIndex = linkIndex;
    return records;
}

} // namespace

ResultCode MakeAddressesExactly(NetlinkSocket& socket, int linkIndex,
                                const std::vector<AddressRecord>& wanted)
{
    const std::vector<AddressRecord> target = OnLink(wanted, linkIndex);
    for (const AddressRecord& address : OfLink(ReadAddresses(socket), linkIndex)) {
        if (Contains(target, address))
            continue;
        if (const ResultCode result =
                ResultOfChange(DeleteAddress(socket, address), rc::InvalidIPAddress))
            return result;
    }
    // Removing a subnet's primary address takes its secondaries with it: look again.
    const std::vector<AddressRecord> remaining = OfLink(ReadAddresses(socket), linkIndex);
    for (const AddressRecord& address : target) {
        if (Contains(remaining, address))
            continue;
        if (const ResultCode result =
                ResultOfChange(AddAddress(socket, address), rc::InvalidIPAddress))
            return result;
    }
    return rc::Done;
}

ResultCode MakeDefaultRoutesExactly(NetlinkSocket& socket, int linkIndex,
                                    const std::vector<RouteRecord>& wanted, bool leaseRoutesStay)
{
    const std::vector<RouteRecord> target = OnLink(wanted, linkIndex);
    const std::vector<RouteRecord> current = OfLink(ReadDefaultRoutes(socket), linkIndex);
    std::vector<RouteRecord> added;
    for (const RouteRecord& route : target) {
        if (Contains(current, route))
            continue;
        if (const ResultCode result =
                ResultOfChange(AddDefaultRoute(socket, route), rc::InvalidGateway)) {
            for (const RouteRecord& undo : added)
                DeleteDefaultRoute(socket, undo);
            return result;
        }
        added.push_back(route);
    }
    for (const RouteRecord& route : current) {
        if (Contains(target, route) || (leaseRoutesStay && route.protocol != RTPROT_STATIC))
            continue;
        if (const ResultCode result =
                ResultOfChange(DeleteDefaultRoute(socket, route), rc::InvalidGateway))
            return result;
    }
    return rc::Done;
}

} // namespace quillon
