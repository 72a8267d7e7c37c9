/*
 * Turns one record into one request that adds or deletes an address or a default route. The record
 * becomes an owned libnl object through AddressObject or RouteObject, a helper template builds a
 * message from it, and NetlinkSocket::request sends that. A builder that fails returns null, which
 * the helpers report as ENOMEM without sending anything; otherwise the caller gets what request
 * returns.
 */
#include "platform/linux/netlink/NetlinkWriter.h"

#include "platform/linux/netlink/NetlinkSocket.h"
#include "validation/Ipv4Text.h"

#include <QString>

#include <netlink/addr.h>
#include <netlink/route/addr.h>
#include <netlink/route/route.h>

#include <arpa/inet.h>
#include <linux/rtnetlink.h>

#include <cerrno>
#include <memory>

namespace quillon {

namespace {

struct AddrDeleter {
    void operator()(nl_addr* a) const { nl_addr_put(a); }
};
struct RtnlAddrDeleter {
    void operator()(rtnl_addr* a) const { rtnl_addr_put(a); }
};
struct RouteDeleter {
    void operator()(rtnl_route* r) const { rtnl_route_put(r); }
};
using Address = std::unique_ptr<nl_addr, AddrDeleter>;

Address Ipv4(std::uint32_t hostOrder, int prefixLength)
{
    const std::uint32_t networkOrder = htonl(hostOrder);
    Address address(nl_addr_build(AF_INET, &networkOrder, sizeof networkOrder));
    if (address)
        nl_addr_set_prefixlen(address.get(), prefixLength);
    return address;
}

// Deleting passes false for withBroadcast: the broadcast is not part of what the address is, so it
// stays out of that request.
std::unique_ptr<rtnl_addr, RtnlAddrDeleter> AddressObject(const AddressRecord& record,
                                                          bool withBroadcast)
{
    std::unique_ptr<rtnl_addr, RtnlAddrDeleter> object(rtnl_addr_alloc());
    const Address local = Ipv4(record.address, record.prefixLength);
    if (!object || !local)
        return nullptr;
    rtnl_addr_set_ifindex(object.get(), record.linkIndex);
    rtnl_addr_set_family(object.get(), AF_INET);
    if (rtnl_addr_set_local(object.get(), local.get()) < 0)
        return nullptr;
    rtnl_addr_set_prefixlen(object.get(), record.prefixLength);
    if (const auto broadcast = record.broadcastGiven
            ? record.broadcast
            : BroadcastOf(record.address, record.prefixLength);
        withBroadcast && broadcast) {
        const Address address = Ipv4(*broadcast, 32);
        if (!address || rtnl_addr_set_broadcast(object.get(), address.get()) < 0)
            return nullptr;
    }
    return object;
}

// inet_pton returns 1 only for text it could read, so a malformed address ends as null just like a
// failed allocation. A zone suffix, as in fe80::1%eth0, is refused too.
Address Ipv6(const QString& text, int prefixLength)
{
    in6_addr binary{};
    if (inet_pton(AF_INET6, text.toLatin1().constData(), &binary) != 1)
        return nullptr;
    Address address(nl_addr_build(AF_INET6, &binary, sizeof binary));
    if (address)
        nl_addr_set_prefixlen(address.get(), prefixLength);
    return address;
}

// A default route of the main table through `gateway` (of the family of `anywhere`) on one link.
std::unique_ptr<rtnl_route, RouteDeleter> RouteObject(const Address& anywhere,
                                                      const Address& gateway, int linkIndex,
                                                      std::uint32_t priority, std::uint8_t protocol)
{
    std::unique_ptr<rtnl_route, RouteDeleter> route(rtnl_route_alloc());
    rtnl_nexthop* hop = rtnl_route_nh_alloc();
    // The hop is a raw pointer without an owner until it joins the route, so this path frees it by
    // hand. Testing both addresses here lets the overloads below pass on the results of Ipv4 and
    // Ipv6 unchecked.
    if (!route || !anywhere || !gateway || !hop) {
        if (hop)
            rtnl_route_nh_free(hop);
        return nullptr;
    }
    rtnl_route_set_family(route.get(), nl_addr_get_family(anywhere.get()));
    rtnl_route_set_table(route.get(), RT_TABLE_MAIN);
    rtnl_route_set_type(route.get(), RTN_UNICAST);
    rtnl_route_set_scope(route.get(), RT_SCOPE_UNIVERSE);
    // The kernel deletes a route only when the protocol named matches the one it was added with.
    rtnl_route_set_protocol(route.get(), protocol != 0 ? protocol : RTPROT_STATIC);
    rtnl_route_set_priority(route.get(), priority);
    // The route and the hop take their own references to the addresses, so the caller's
    // temporaries may go once this function returns.
    rtnl_route_set_dst(route.get(), anywhere.get());
    rtnl_route_nh_set_ifindex(hop, linkIndex);
    rtnl_route_nh_set_gateway(hop, gateway.get());
    // From here on the route owns the hop and frees it with itself; the hop must not be freed
    // separately any more.
    rtnl_route_add_nexthop(route.get(), hop);
    return route;
}

std::unique_ptr<rtnl_route, RouteDeleter> RouteObject(const RouteRecord& record)
{
    return RouteObject(Ipv4(0, 0), Ipv4(record.gateway, 32), record.linkIndex, record.priority,
                       record.protocol);
}

// The link index is essential here: a link-local gateway such as fe80::1 can exist on several
// links at once.
std::unique_ptr<rtnl_route, RouteDeleter> RouteObject(const Ipv6GatewayRecord& record)
{
    return RouteObject(Ipv6(QStringLiteral("::"), 0), Ipv6(record.gateway, 128), record.linkIndex,
                       record.priority, record.protocol);
}

// IPv6 has no broadcast to fill in. No lifetime is set and the record's `permanent` is not
// consulted, so adding a record always asks for a lasting address.
std::unique_ptr<rtnl_addr, RtnlAddrDeleter> AddressObject(const Ipv6AddressRecord& record)
{
    std::unique_ptr<rtnl_addr, RtnlAddrDeleter> object(rtnl_addr_alloc());
    const Address local = Ipv6(record.address, record.prefixLength);
    if (!object || !local)
        return nullptr;
    rtnl_addr_set_ifindex(object.get(), record.linkIndex);
    rtnl_addr_set_family(object.get(), AF_INET6);
    if (rtnl_addr_set_local(object.get(), local.get()) < 0)
        return nullptr;
    rtnl_addr_set_prefixlen(object.get(), record.prefixLength);
    return object;
}

// With NLM_F_EXCL the kernel answers EEXIST for an address the link already has, and the caller
// sees that value. ENOMEM also covers IPv6 text that did not parse.
template<typename Object> int AddAddressObject(NetlinkSocket& socket, const Object& object)
{
    nl_msg* message = nullptr;
    if (!object
        || rtnl_addr_build_add_request(object.get(), NLM_F_CREATE | NLM_F_EXCL, &message) < 0)
        return ENOMEM;
    // The message belongs to request from here, which frees it even when sending fails.
    return socket.request(message);
}

template<typename Object> int DeleteAddressObject(NetlinkSocket& socket, const Object& object)
{
    nl_msg* message = nullptr;
    if (!object || rtnl_addr_build_delete_request(object.get(), 0, &message) < 0)
        return ENOMEM;
    return socket.request(message);
}

// Appended, not exclusive: another link may hold a default route of the same metric, and both
// must be able to stand side by side as they would on any other system.
template<typename Object> int AddRouteObject(NetlinkSocket& socket, const Object& object)
{
    nl_msg* message = nullptr;
    if (!object
        || rtnl_route_build_add_request(object.get(), NLM_F_CREATE | NLM_F_APPEND, &message) < 0)
        return ENOMEM;
    return socket.request(message);
}

// The route is matched by the fields RouteObject filled in: a record read with RTPROT_DHCP is sent
// with that protocol, one with protocol 0 as RTPROT_STATIC.
template<typename Object> int DeleteRouteObject(NetlinkSocket& socket, const Object& object)
{
    nl_msg* message = nullptr;
    if (!object || rtnl_route_build_del_request(object.get(), 0, &message) < 0)
        return ENOMEM;
    return socket.request(message);
}

} // namespace

int AddAddress(NetlinkSocket& socket, const AddressRecord& address)
{
    return AddAddressObject(socket, AddressObject(address, true));
}

int DeleteAddress(NetlinkSocket& socket, const AddressRecord& address)
{
    return DeleteAddressObject(socket, AddressObject(address, false));
}

int AddDefaultRoute(NetlinkSocket& socket, const RouteRecord& route)
{
    return AddRouteObject(socket, RouteObject(route));
}

int DeleteDefaultRoute(NetlinkSocket& socket, const RouteRecord& route)
{
    return DeleteRouteObject(socket, RouteObject(route));
}

int AddIpv6Address(NetlinkSocket& socket, const Ipv6AddressRecord& address)
{
    return AddAddressObject(socket, AddressObject(address));
}

int DeleteIpv6Address(NetlinkSocket& socket, const Ipv6AddressRecord& address)
{
    return DeleteAddressObject(socket, AddressObject(address));
}

int AddIpv6DefaultRoute(NetlinkSocket& socket, const Ipv6GatewayRecord& route)
{
    return AddRouteObject(socket, RouteObject(route));
}

int DeleteIpv6DefaultRoute(NetlinkSocket& socket, const Ipv6GatewayRecord& route)
{
    return DeleteRouteObject(socket, RouteObject(route));
}

} // namespace quillon
