/*
 * Checks a wanted IPv6 state and works out the state the simulated adapter then keeps. CheckIpv6
 * has to accept a state before SimIpv6Taken gets it, since the latter relies on each Manual
 * address being parseable. Manual states are rewritten in compressed form, while Automatic ones
 * ignore the wanted lists and are built from the router advertisement and the hardware address.
 */
#include "platform/sim/SimIpv6.h"

#include "validation/Ipv6Text.h"

#include <QStringList>

#include <algorithm>

namespace quillon {

namespace {

bool IsUnspecified(const Ipv6Groups& g)
{
    return std::all_of(g.begin(), g.end(), [](std::uint16_t v) { return v == 0; });
}

bool IsMulticast(const Ipv6Groups& g)
{
    return (g[0] & 0xff00) == 0xff00;
}

bool IsLinkLocal(const Ipv6Groups& g)
{
    // The mask keeps the top ten bits, so fe80 through febf match and fec0 does not.
    return (g[0] & 0xffc0) == 0xfe80;
}

bool IsGlobalUnicast(const QString& text)
{
    const std::optional<Ipv6Groups> g = ReadIpv6Groups(text);
    // The usability test comes first so that the groups are dereferenced only for a text that
    // passed it.
    return UsableIpv6Address(text) && !IsLinkLocal(*g);
}

// A link-local gateway is the usual one in IPv6.
bool IsGatewayAddress(const QString& text)
{
    return UsableIpv6Address(text).has_value();
}

// A resolver on the machine itself (::1) is a server too.
bool IsServerAddress(const QString& text)
{
    const std::optional<Ipv6Groups> g = ReadIpv6Groups(text);
    return g && !IsUnspecified(*g) && !IsMulticast(*g);
}

// The address stateless autoconfiguration makes of a /64 prefix and a hardware address: the
// prefix, then the EUI-64 interface identifier (the universal/local bit flipped, ff:fe inside).
std::optional<QString> AutoconfiguredAddress(const QString& prefix, const QString& macAddress)
{
    const std::optional<Ipv6Groups> network =
        ReadIpv6Groups(prefix.section(QLatin1Char('/'), 0, 0));
    const QStringList octets = macAddress.split(QLatin1Char(':'));
    // The interface identifier fills 64 bits, so any other prefix length yields no address, as
    // does a hardware address without exactly six parts.
    if (!network || prefix.section(QLatin1Char('/'), 1) != QLatin1String("64")
        || octets.size() != 6)
        return std::nullopt;
    std::uint16_t mac[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool hex = false;
        mac[i] = static_cast<std::uint16_t>(octets[i].toUInt(&hex, 16));
        if (!hex || mac[i] > 0xff)
            return std::nullopt;
    }
    // Groups 0 to 3 stay from the prefix and 4 to 7 are overwritten: fd77::/64 with
    // 00:11:22:33:44:55 gives fd77::211:22ff:fe33:4455.
    Ipv6Groups address = *network;
    address[4] = static_cast<std::uint16_t>((mac[0] ^ 0x02) << 8 | mac[1]);
    address[5] = static_cast<std::uint16_t>(mac[2] << 8 | 0xff);
    address[6] = static_cast<std::uint16_t>(0xfe00 | mac[3]);
    address[7] = static_cast<std::uint16_t>(mac[4] << 8 | mac[5]);
    return CompressedIpv6(address);
}

// Each part stands alone: a prefix that yields no address still leaves the gateway and servers. A
// router address that does not parse is dropped, but such a server text is kept as written.
Ipv6State Advertised(const std::optional<SimRouterAdvertisement>& router, const QString& macAddress)
{
    Ipv6State state;
    if (!router)
        return state;
    if (const std::optional<QString> address = AutoconfiguredAddress(router->prefix, macAddress))
        state.addresses.push_back({*address, 64, std::nullopt, AddressFamily::Ipv6});
    if (const std::optional<QString> gateway = SimIpv6Address(router->router))
        state.gateways.push_back({*gateway, kSimIpv6RouteMetric});
    for (const QString& server : router->dnsServers)
        state.dnsServers << SimIpv6Address(server).value_or(server);
    return state;
}

} // namespace

std::optional<QString> SimIpv6Address(const QString& text)
{
    const std::optional<Ipv6Groups> groups = ReadIpv6Groups(text);
    return groups ? std::optional<QString>(CompressedIpv6(*groups)) : std::nullopt;
}

ResultCode CheckIpv6(const Ipv6State& wanted)
{
    // Lists that come with Automatic or Off are not looked at, since SimIpv6Taken discards them.
    if (wanted.mode != Ipv6Mode::Manual)
        return rc::Done;
    for (const IpAddress& a : wanted.addresses) {
        if (!IsGlobalUnicast(a.address))
            return rc::InvalidIPAddress;
        if (a.prefixLength < 1 || a.prefixLength > 128)
            return rc::InvalidSubnetMask;
    }
    for (const IpGateway& g : wanted.gateways)
        if (!IsGatewayAddress(g.address))
            return rc::InvalidGateway;
    if (!std::all_of(wanted.dnsServers.begin(), wanted.dnsServers.end(), IsServerAddress))
        return rc::InvalidIPAddress;
    return rc::Done;
}

Ipv6State SimIpv6Taken(const Ipv6State& wanted, const std::optional<SimRouterAdvertisement>& router,
                       const QString& macAddress)
{
    switch (wanted.mode) {
    case Ipv6Mode::Automatic: {
        Ipv6State state = Advertised(router, macAddress);
        // Advertised fills only the lists, so the mode is set here.
        state.mode = Ipv6Mode::Automatic;
        return state;
    }
    case Ipv6Mode::Off:
        return {Ipv6Mode::Off, {}, {}, {}};
    case Ipv6Mode::Manual:
        break;
    }
    Ipv6State state{Ipv6Mode::Manual, {}, {}, {}};
    for (const IpAddress& a : wanted.addresses)
        state.addresses.push_back(
            {*SimIpv6Address(a.address), a.prefixLength, std::nullopt, AddressFamily::Ipv6});
    // Metric 0 stands for none given and becomes 1024; a metric of 5 stays 5.
    for (const IpGateway& g : wanted.gateways)
        state.gateways.push_back(
            {*SimIpv6Address(g.address), g.metric == 0 ? kSimIpv6RouteMetric : g.metric});
    for (const QString& server : wanted.dnsServers)
        state.dnsServers << *SimIpv6Address(server);
    return state;
}

} // namespace quillon
