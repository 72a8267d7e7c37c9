/*
 * Checks a wanted IPv6 state and rewrites its addresses in one normal form, stopping at the first
 * bad entry. Lists are kept under Manual only; other modes return before they are looked at.
 */
#include "platform/networkmanager/Ipv6Input.h"

#include "validation/Ipv6Text.h"

namespace quillon {

std::optional<QString> NormalIpv6(const QString& text)
{
    const std::optional<Ipv6Groups> groups = ReadIpv6Groups(text);
    // Reading into groups and writing them again gives different spellings of an address the same
    // text.
    return groups ? std::optional(CompressedIpv6(*groups)) : std::nullopt;
}

bool IsLinkLocalIpv6(const QString& address)
{
    const std::optional<Ipv6Groups> groups = ReadIpv6Groups(address);
    // The mask keeps the top ten bits: febf gives fe80 and matches, fec0 stays fec0 and does not.
    return groups && ((*groups)[0] & 0xffc0) == 0xfe80;
}

Ipv6Input CheckIpv6(const Ipv6State& wanted)
{
    Ipv6Input input;
    input.state.mode = wanted.mode;
    if (wanted.mode != Ipv6Mode::Manual)
        return input;
    for (const IpAddress& entry : wanted.addresses) {
        // A link-local address is the adapter's own; one put by hand would be a second.
        const std::optional<QString> address = UsableIpv6Address(entry.address);
        // An error returns an empty state, so entries already accepted do not reach the caller.
        if (!address || IsLinkLocalIpv6(*address))
            return {rc::InvalidIPAddress, {}};
        if (entry.prefixLength < 1 || entry.prefixLength > 128)
            return {rc::InvalidSubnetMask, {}};
        IpAddress normal = entry;
        normal.address = *address;
        // Set here whatever family the entry came with; its other fields are kept.
        normal.family = AddressFamily::Ipv6;
        input.state.addresses.push_back(normal);
    }
    // A router's link-local address is the usual IPv6 gateway.
    for (const IpGateway& entry : wanted.gateways) {
        const std::optional<QString> gateway = UsableIpv6Address(entry.address);
        if (!gateway)
            return {rc::InvalidGateway, {}};
        IpGateway normal = entry;
        normal.address = *gateway;
        input.state.gateways.push_back(normal);
    }
    for (const QString& entry : wanted.dnsServers) {
        const std::optional<QString> server = UsableIpv6Address(entry);
        if (!server)
            return {rc::InvalidIPAddress, {}};
        input.state.dnsServers << *server;
    }
    return input;
}

} // namespace quillon
