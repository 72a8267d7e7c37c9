#include "platform/linux/netlink/Ipv6Link.h"

#include "platform/linux/netlink/ErrnoResult.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/NetlinkWriter.h"
#include "validation/Ipv6Text.h"

#include <linux/rtnetlink.h>

#include <algorithm>

namespace quillon {

namespace {

// What the kernel gives a route added without a metric.
constexpr std::uint32_t kKernelMetric = 1024;

bool Same(const Ipv6AddressRecord& a, const Ipv6AddressRecord& b)
{
    return a.address == b.address && a.prefixLength == b.prefixLength;
}

bool Same(const Ipv6GatewayRecord& a, const Ipv6GatewayRecord& b)
{
    return a.gateway == b.gateway && a.priority == b.priority;
}

template<typename Record> bool Contains(const std::vector<Record>& list, const Record& record)
{
    return std::any_of(list.begin(), list.end(), [&](const Record& r) { return Same(r, record); });
}

bool Static(const Ipv6GatewayRecord& route)
{
    return route.protocol == RTPROT_STATIC || route.protocol == RTPROT_BOOT;
}

std::vector<Ipv6AddressRecord> AddressesOf(const Ipv6State& wanted, int linkIndex)
{
    std::vector<Ipv6AddressRecord> records;
    for (const IpAddress& a : wanted.addresses)
        records.push_back(
            {linkIndex, UsableIpv6Address(a.address).value_or(a.address), a.prefixLength, true});
    return records;
}

std::vector<Ipv6GatewayRecord> RoutesOf(const Ipv6State& wanted, int linkIndex)
{
    std::vector<Ipv6GatewayRecord> records;
    for (const IpGateway& g : wanted.gateways)
        records.push_back({linkIndex, UsableIpv6Address(g.address).value_or(g.address),
                           g.metric != 0 ? g.metric : kKernelMetric, RTPROT_STATIC});
    return records;
}

// The kernel lists a link's addresses of one scope newest first. The present ones kept must end
// the wanted list in its order (else they all go); the others go, and the wanted ones before
// them are added last one first, so that the link lists them in the wanted order.
ResultCode MakeAddresses(NetlinkSocket& socket, int linkIndex,
                         const std::vector<Ipv6AddressRecord>& wanted)
{
    const std::vector<Ipv6AddressRecord> present = OfLink(ReadIpv6Addresses(socket), linkIndex);
    std::vector<Ipv6AddressRecord> kept;
    for (const Ipv6AddressRecord& address : present)
        if (address.permanent && Contains(wanted, address))
            kept.push_back(address);
    const bool keptEndTheList = kept.size() <= wanted.size()
        && std::equal(kept.begin(), kept.end(), wanted.end() - static_cast<long>(kept.size()),
                      [](const auto& a, const auto& b) { return Same(a, b); });
    if (!keptEndTheList)
        kept.clear();
    for (const Ipv6AddressRecord& address : present) {
        if (Contains(kept, address))
            continue;
        if (const ResultCode result =
                ResultOfChange(DeleteIpv6Address(socket, address), rc::InvalidIPAddress))
            return result;
    }
    for (auto address = wanted.rbegin() + static_cast<long>(kept.size()); address != wanted.rend();
         ++address)
        if (const ResultCode result =
                ResultOfChange(AddIpv6Address(socket, *address), rc::InvalidIPAddress))
            return result;
    return rc::Done;
}

ResultCode MakeRoutes(NetlinkSocket& socket, int linkIndex,
                      const std::vector<Ipv6GatewayRecord>& wanted)
{
    const std::vector<Ipv6GatewayRecord> present =
        OfLink(ReadIpv6DefaultGateways(socket), linkIndex);
    std::vector<Ipv6GatewayRecord> kept;
    for (const Ipv6GatewayRecord& route : present) {
        if (Static(route) && Contains(wanted, route)) {
            kept.push_back(route);
            continue;
        }
        if (const ResultCode result =
                ResultOfChange(DeleteIpv6DefaultRoute(socket, route), rc::InvalidGateway))
            return result;
    }
    for (const Ipv6GatewayRecord& route : wanted) {
        if (Contains(kept, route))
            continue;
        if (const ResultCode result =
                ResultOfChange(AddIpv6DefaultRoute(socket, route), rc::InvalidGateway))
            return result;
    }
    return rc::Done;
}

ResultCode PutManual(NetlinkSocket& socket, int linkIndex, const QString& linkName,
                     const Ipv6State& wanted)
{
    // Advertisements off first, so that IPv6 switched on takes nothing from a router.
    if (const ResultCode result = ResultOfErrno(SetAcceptRouterAdvertisements(linkName, 0)))
        return result;
    if (const ResultCode result = ResultOfErrno(SetIpv6Autoconfiguration(linkName, false)))
        return result;
    if (const ResultCode result = ResultOfErrno(SetIpv6Disabled(linkName, false)))
        return result;
    if (const ResultCode result = MakeAddresses(socket, linkIndex, AddressesOf(wanted, linkIndex)))
        return result;
    return MakeRoutes(socket, linkIndex, RoutesOf(wanted, linkIndex));
}

ResultCode RemoveStatic(NetlinkSocket& socket, int linkIndex)
{
    for (const Ipv6AddressRecord& address : OfLink(ReadIpv6Addresses(socket), linkIndex))
        if (address.permanent)
            if (const ResultCode result =
                    ResultOfChange(DeleteIpv6Address(socket, address), rc::InvalidIPAddress))
                return result;
    for (const Ipv6GatewayRecord& route : OfLink(ReadIpv6DefaultGateways(socket), linkIndex))
        if (Static(route))
            if (const ResultCode result =
                    ResultOfChange(DeleteIpv6DefaultRoute(socket, route), rc::InvalidGateway))
                return result;
    return rc::Done;
}

ResultCode PutAutomatic(NetlinkSocket& socket, int linkIndex, const QString& linkName)
{
    const std::optional<Ipv6Switches> before = ReadIpv6Switches(linkName);
    if (!before)
        return rc::NotSupported;
    const bool tookAdvertisements =
        !before->disabled && before->acceptRouterAdvertisements > 0 && before->autoconfiguration;
    // A forwarding link takes advertisements only at 2.
    if (const ResultCode result =
            ResultOfErrno(SetAcceptRouterAdvertisements(linkName, before->forwarding ? 2 : 1)))
        return result;
    if (const ResultCode result = ResultOfErrno(SetIpv6Autoconfiguration(linkName, true)))
        return result;
    if (!tookAdvertisements && !before->disabled)
        if (const ResultCode result = ResultOfErrno(SetIpv6Disabled(linkName, true)))
            return result;
    if (const ResultCode result = ResultOfErrno(SetIpv6Disabled(linkName, false)))
        return result;
    return RemoveStatic(socket, linkIndex);
}

} // namespace

Ipv6State Ipv6StateOfLink(const std::optional<Ipv6Switches>& switches,
                          const std::vector<Ipv6AddressRecord>& addresses,
                          const std::vector<Ipv6GatewayRecord>& gateways)
{
    Ipv6State state;
    if (!switches || switches->disabled) {
        state.mode = Ipv6Mode::Off;
        return state;
    }
    state.mode = switches->acceptRouterAdvertisements > 0 && switches->autoconfiguration
        ? Ipv6Mode::Automatic
        : Ipv6Mode::Manual;
    for (const Ipv6AddressRecord& a : addresses)
        state.addresses.push_back({a.address, a.prefixLength, std::nullopt, AddressFamily::Ipv6});
    for (const Ipv6GatewayRecord& g : gateways)
        state.gateways.push_back({g.gateway, g.priority, g.protocol});
    return state;
}

ResultCode PutIpv6Addressing(NetlinkSocket& socket, int linkIndex, const QString& linkName,
                             const Ipv6State& wanted)
{
    switch (wanted.mode) {
    case Ipv6Mode::Manual:
        return PutManual(socket, linkIndex, linkName, wanted);
    case Ipv6Mode::Automatic:
        return PutAutomatic(socket, linkIndex, linkName);
    case Ipv6Mode::Off:
        return ResultOfErrno(SetIpv6Disabled(linkName, true));
    }
    return rc::InvalidParameter;
}

} // namespace quillon
