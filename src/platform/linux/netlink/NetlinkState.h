#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

class NetlinkSocket;

struct LinkRecord {
    int index = 0;
    QString name;
    QString kind; // rtnetlink link kind ("veth", "bridge"), "" for hardware
    QByteArray hardwareAddress; // raw bytes, empty when the link has none
    bool up = false;
    bool loopback = false;
};

// IPv4 only; addresses in host byte order.
struct AddressRecord {
    int linkIndex = 0;
    std::uint32_t address = 0;
    int prefixLength = 0;
    // The broadcast address the kernel holds (nullopt: none). One still to be added gets its
    // subnet's own unless `broadcastGiven`. Not part of what the address is.
    std::optional<std::uint32_t> broadcast = std::nullopt;
    bool broadcastGiven = false;

    bool operator==(const AddressRecord& other) const
    {
        return linkIndex == other.linkIndex && address == other.address
            && prefixLength == other.prefixLength;
    }
};

// A default route of the main table through one gateway on one link.
struct RouteRecord {
    int linkIndex = 0;
    std::uint32_t gateway = 0;
    std::uint32_t priority = 0;
    // Who added it (RTPROT_*); 0 for a route still to be added, which becomes a static one. Not
    // part of what the route is.
    std::uint8_t protocol = 0;

    bool operator==(const RouteRecord& other) const
    {
        return linkIndex == other.linkIndex && gateway == other.gateway
            && priority == other.priority;
    }
};

// An entry of the kernel's neighbour table that holds a link-layer address.
struct NeighbourRecord {
    int linkIndex = 0;
    QString address; // IPv4 or IPv6, as inet_ntop writes it
    QByteArray hardwareAddress; // raw bytes
    bool router = false; // IPv6: the neighbour advertises itself as a router
};

// An IPv6 default route's gateway (a router's link-local address) on one link.
struct Ipv6GatewayRecord {
    int linkIndex = 0;
    QString gateway; // compressed text form
    std::uint32_t priority = 0;
    std::uint8_t protocol = 0; // RTPROT_*: RTPROT_RA for one a router advertised
};

// A global IPv6 address of a link (link-local ones are left out).
struct Ipv6AddressRecord {
    int linkIndex = 0;
    QString address; // compressed text form
    int prefixLength = 0;
    // Put there to stay (by us or an administrator), not taken from a router advertisement or a
    // DHCPv6 lease, which give it a lifetime.
    bool permanent = false;
};

// Dumps of the kernel's tables, in the kernel's order. Throw PlatformError when a dump fails.
std::vector<LinkRecord> ReadLinks(NetlinkSocket& socket);
std::vector<AddressRecord> ReadAddresses(NetlinkSocket& socket);
std::vector<RouteRecord> ReadDefaultRoutes(NetlinkSocket& socket);
// Only entries whose link-layer address is known (not incomplete or failed).
std::vector<NeighbourRecord> ReadNeighbours(NetlinkSocket& socket);
// Every hop of the main table's ::/0 routes, one record each.
std::vector<Ipv6GatewayRecord> ReadIpv6DefaultGateways(NetlinkSocket& socket);
std::vector<Ipv6AddressRecord> ReadIpv6Addresses(NetlinkSocket& socket);

template<typename Record>
std::vector<Record> OfLink(const std::vector<Record>& records, int linkIndex)
{
    std::vector<Record> result;
    for (const Record& record : records)
        if (record.linkIndex == linkIndex)
            result.push_back(record);
    return result;
}

// The link of that name as it is now; nullopt when there is none.
struct CurrentLink {
    int index = 0;
    bool up = false;
};
std::optional<CurrentLink> CurrentLinkByName(NetlinkSocket& socket, const QString& name);

} // namespace quillon
