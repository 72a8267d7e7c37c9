#include "platform/networkmanager/Ipv6Input.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace quillon {

namespace {

std::optional<in6_addr> ParseIpv6(const QString& text)
{
    in6_addr address{};
    if (inet_pton(AF_INET6, text.trimmed().toLatin1().constData(), &address) != 1)
        return std::nullopt;
    return address;
}

QString FormatIpv6(const in6_addr& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

// An address that can stand for a host on the link: not ::, loopback or multicast.
std::optional<QString> HostIpv6(const QString& text)
{
    const std::optional<in6_addr> address = ParseIpv6(text);
    if (!address || IN6_IS_ADDR_UNSPECIFIED(&*address) || IN6_IS_ADDR_LOOPBACK(&*address)
        || IN6_IS_ADDR_MULTICAST(&*address))
        return std::nullopt;
    return FormatIpv6(*address);
}

} // namespace

std::optional<QString> NormalIpv6(const QString& text)
{
    const std::optional<in6_addr> address = ParseIpv6(text);
    return address ? std::optional(FormatIpv6(*address)) : std::nullopt;
}

bool IsLinkLocalIpv6(const QString& address)
{
    const std::optional<in6_addr> parsed = ParseIpv6(address);
    return parsed && IN6_IS_ADDR_LINKLOCAL(&*parsed);
}

Ipv6Input CheckIpv6(const Ipv6State& wanted)
{
    Ipv6Input input;
    input.state.mode = wanted.mode;
    if (wanted.mode != Ipv6Mode::Manual)
        return input;
    for (const IpAddress& entry : wanted.addresses) {
        // A link-local address is the adapter's own; one put by hand would be a second.
        const std::optional<QString> address = HostIpv6(entry.address);
        if (!address || IsLinkLocalIpv6(*address))
            return {rc::InvalidIPAddress, {}};
        if (entry.prefixLength < 1 || entry.prefixLength > 128)
            return {rc::InvalidSubnetMask, {}};
        IpAddress normal = entry;
        normal.address = *address;
        normal.family = AddressFamily::Ipv6;
        input.state.addresses.push_back(normal);
    }
    // A router's link-local address is the usual IPv6 gateway.
    for (const IpGateway& entry : wanted.gateways) {
        const std::optional<QString> gateway = HostIpv6(entry.address);
        if (!gateway)
            return {rc::InvalidGateway, {}};
        IpGateway normal = entry;
        normal.address = *gateway;
        input.state.gateways.push_back(normal);
    }
    for (const QString& entry : wanted.dnsServers) {
        const std::optional<QString> server = HostIpv6(entry);
        if (!server)
            return {rc::InvalidIPAddress, {}};
        input.state.dnsServers << *server;
    }
    return input;
}

} // namespace quillon
