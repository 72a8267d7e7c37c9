/*
 * Takes snapshots of the kernel's routing tables as plain records. Each table reader has libnl
 * dump a table into a cache, lets Checked throw or take ownership of it, and walks it with
 * ForEach, where a lambda filters the entries and copies what it keeps. The copies matter because
 * the cache is freed when the reader returns. CurrentLinkByName instead asks for one link and
 * reports failure as nullopt, not by throwing.
 */
#include "platform/linux/netlink/NetlinkState.h"

#include "platform/PlatformError.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "validation/Ipv6Text.h"

#include <netlink/addr.h>
#include <netlink/cache.h>
#include <netlink/errno.h>
#include <netlink/route/addr.h>
#include <netlink/route/link.h>
#include <netlink/route/neighbour.h>
#include <netlink/route/route.h>

#include <arpa/inet.h>
#include <linux/if.h>
#include <linux/if_addr.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <memory>
#include <string>

namespace quillon {

namespace {

struct CacheDeleter {
    void operator()(nl_cache* cache) const { nl_cache_free(cache); }
};
using Cache = std::unique_ptr<nl_cache, CacheDeleter>;

// Throws before the cache is wrapped, so a reader that gets past this call holds a complete dump;
// `what` only names the table in the message.
Cache Checked(int err, nl_cache* cache, const char* what)
{
    if (err < 0)
        throw PlatformError(std::string("Unable to read the ") + what + ": " + nl_geterror(err));
    return Cache(cache);
}

// The visitor gets borrowed pointers that the cache still owns. The cast holds because libnl's
// objects start with the common nl_object header; Object has to match what the cache was filled
// with, as the cast does not check it.
template<typename Object, typename Visit> void ForEach(nl_cache* cache, Visit visit)
{
    for (nl_object* object = nl_cache_get_first(cache); object; object = nl_cache_get_next(object))
        visit(reinterpret_cast<Object*>(object));
}

std::optional<std::uint32_t> Ipv4Of(nl_addr* address)
{
    if (!address || nl_addr_get_family(address) != AF_INET || nl_addr_get_len(address) != 4)
        return std::nullopt;
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, nl_addr_get_binary_addr(address), 4);
    return ntohl(networkOrder);
}

QString Ipv6Text(nl_addr* address)
{
    if (!address || nl_addr_get_family(address) != AF_INET6 || nl_addr_get_len(address) != 16)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(nl_addr_get_binary_addr(address));
    Ipv6Groups groups{};
    // Each group is a big-endian pair: the bytes FE 80 become 0xFE80.
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return CompressedIpv6(groups);
}

// IPv6 goes through the same formatter as in ReadIpv6DefaultGateways, so a router's address reads
// the same in both results and can be compared as text. Other families give an empty string, which
// ReadNeighbours drops.
QString AddressText(nl_addr* address)
{
    const int family = address ? nl_addr_get_family(address) : AF_UNSPEC;
    if (family == AF_INET6)
        return Ipv6Text(address);
    if (family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(family, nl_addr_get_binary_addr(address), text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

} // namespace

std::vector<LinkRecord> ReadLinks(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    // The dump is a statement of its own because the order in which arguments are evaluated is
    // unspecified: nested in the call of Checked, raw could be read while still null.
    const int err = rtnl_link_alloc_cache(socket.get(), AF_UNSPEC, &raw);
    const Cache cache = Checked(err, raw, "links");
    std::vector<LinkRecord> links;
    ForEach<rtnl_link>(cache.get(), [&](rtnl_link* link) {
        LinkRecord record;
        record.index = rtnl_link_get_ifindex(link);
        record.name = QString::fromLocal8Bit(rtnl_link_get_name(link));
        if (const char* kind = rtnl_link_get_type(link))
            record.kind = QString::fromLatin1(kind);
        if (nl_addr* hw = rtnl_link_get_addr(link); hw && nl_addr_get_len(hw) > 0)
            record.hardwareAddress =
                QByteArray(static_cast<const char*>(nl_addr_get_binary_addr(hw)),
                           static_cast<qsizetype>(nl_addr_get_len(hw)));
        const unsigned flags = rtnl_link_get_flags(link);
        // IFF_UP is the administrative state; a link with its cable out can still be up.
        record.up = (flags & IFF_UP) != 0;
        record.loopback = (flags & IFF_LOOPBACK) != 0;
        links.push_back(record);
    });
    return links;
}

std::vector<AddressRecord> ReadAddresses(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    const int err = rtnl_addr_alloc_cache(socket.get(), &raw);
    const Cache cache = Checked(err, raw, "addresses");
    std::vector<AddressRecord> addresses;
    ForEach<rtnl_addr>(cache.get(), [&](rtnl_addr* address) {
        const auto local = Ipv4Of(rtnl_addr_get_local(address));
        if (rtnl_addr_get_family(address) != AF_INET || !local)
            return;
        // broadcastGiven is true even when the kernel holds no broadcast, so that adding this
        // record again restores exactly that and does not derive one from the subnet.
        addresses.push_back({rtnl_addr_get_ifindex(address), *local,
                             rtnl_addr_get_prefixlen(address),
                             Ipv4Of(rtnl_addr_get_broadcast(address)), true});
    });
    return addresses;
}

std::vector<RouteRecord> ReadDefaultRoutes(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    const int err = rtnl_route_alloc_cache(socket.get(), AF_INET, 0, &raw);
    const Cache cache = Checked(err, raw, "routes");
    std::vector<RouteRecord> routes;
    ForEach<rtnl_route>(cache.get(), [&](rtnl_route* route) {
        nl_addr* destination = rtnl_route_get_dst(route);
        // Prefix length 0 marks a default route. Multipath routes are left out because a
        // RouteRecord has room for one link and one gateway.
        if (rtnl_route_get_table(route) != RT_TABLE_MAIN
            || rtnl_route_get_type(route) != RTN_UNICAST || !destination
            || nl_addr_get_prefixlen(destination) != 0 || rtnl_route_get_nnexthops(route) != 1)
            return;
        rtnl_nexthop* hop = rtnl_route_nexthop_n(route, 0);
        const auto gateway = Ipv4Of(rtnl_route_nh_get_gateway(hop));
        // A route straight onto the link, without a gateway, does not fit the record either.
        if (!gateway)
            return;
        // The protocol goes along because DeleteDefaultRoute has to name it.
        routes.push_back({rtnl_route_nh_get_ifindex(hop), *gateway, rtnl_route_get_priority(route),
                          rtnl_route_get_protocol(route)});
    });
    return routes;
}

std::vector<NeighbourRecord> ReadNeighbours(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    const int err = rtnl_neigh_alloc_cache(socket.get(), &raw);
    const Cache cache = Checked(err, raw, "neighbours");
    // A stale entry is not in this mask: its link-layer address is old but still known.
    constexpr int kUnknownAddress = NUD_INCOMPLETE | NUD_FAILED | NUD_NONE;
    std::vector<NeighbourRecord> neighbours;
    ForEach<rtnl_neigh>(cache.get(), [&](rtnl_neigh* neighbour) {
        nl_addr* hw = rtnl_neigh_get_lladdr(neighbour);
        const QString address = AddressText(rtnl_neigh_get_dst(neighbour));
        if ((rtnl_neigh_get_state(neighbour) & kUnknownAddress) != 0 || !hw
            || nl_addr_get_len(hw) == 0 || address.isEmpty())
            return;
        neighbours.push_back({rtnl_neigh_get_ifindex(neighbour), address,
                              QByteArray(static_cast<const char*>(nl_addr_get_binary_addr(hw)),
                                         static_cast<qsizetype>(nl_addr_get_len(hw))),
                              (rtnl_neigh_get_flags(neighbour) & NTF_ROUTER) != 0});
    });
    return neighbours;
}

std::vector<Ipv6GatewayRecord> ReadIpv6DefaultGateways(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    const int err = rtnl_route_alloc_cache(socket.get(), AF_INET6, 0, &raw);
    const Cache cache = Checked(err, raw, "IPv6 routes");
    std::vector<Ipv6GatewayRecord> gateways;
    ForEach<rtnl_route>(cache.get(), [&](rtnl_route* route) {
        nl_addr* destination = rtnl_route_get_dst(route);
        if (rtnl_route_get_table(route) != RT_TABLE_MAIN || !destination
            || nl_addr_get_prefixlen(destination) != 0)
            return;
        // Unlike in the IPv4 reader, multipath routes are split up: one with two gateways and
        // priority 1024 gives two records, both with priority 1024. A hop without a gateway gives
        // empty text and is skipped.
        for (int n = 0; n < rtnl_route_get_nnexthops(route); ++n) {
            rtnl_nexthop* hop = rtnl_route_nexthop_n(route, n);
            if (const QString gateway = Ipv6Text(rtnl_route_nh_get_gateway(hop));
                !gateway.isEmpty())
                gateways.push_back({rtnl_route_nh_get_ifindex(hop), gateway,
                                    rtnl_route_get_priority(route),
                                    rtnl_route_get_protocol(route)});
        }
    });
    return gateways;
}

std::vector<Ipv6AddressRecord> ReadIpv6Addresses(NetlinkSocket& socket)
{
    nl_cache* raw = nullptr;
    const int err = rtnl_addr_alloc_cache(socket.get(), &raw);
    const Cache cache = Checked(err, raw, "addresses");
    std::vector<Ipv6AddressRecord> addresses;
    ForEach<rtnl_addr>(cache.get(), [&](rtnl_addr* address) {
        const QString local = Ipv6Text(rtnl_addr_get_local(address));
        // Asking for universe scope drops fe80:: addresses, which have link scope, and ::1, which
        // has host scope.
        if (rtnl_addr_get_family(address) != AF_INET6 || local.isEmpty()
            || rtnl_addr_get_scope(address) != RT_SCOPE_UNIVERSE)
            return;
        addresses.push_back({rtnl_addr_get_ifindex(address), local,
                             rtnl_addr_get_prefixlen(address),
                             (rtnl_addr_get_flags(address) & IFA_F_PERMANENT) != 0});
    });
    return addresses;
}

std::optional<CurrentLink> CurrentLinkByName(NetlinkSocket& socket, const QString& name)
{
    rtnl_link* link = nullptr;
    const QByteArray local = name.toLocal8Bit();
    // Index 0 makes libnl look the link up by name. Every failure ends as nullopt, a refused
    // request as much as an unknown name.
    if (rtnl_link_get_kernel(socket.get(), 0, local.constData(), &link) < 0 || !link)
        return std::nullopt;
    const CurrentLink current{rtnl_link_get_ifindex(link),
                              (rtnl_link_get_flags(link) & IFF_UP) != 0};
    // Drops the reference the lookup returned, so the index and flags had to be copied out first.
    rtnl_link_put(link);
    return current;
}

} // namespace quillon
