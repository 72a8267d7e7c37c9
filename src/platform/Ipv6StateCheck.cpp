/*
 * Checks an IPv6 state before use, addresses first, then gateways, then DNS servers, and returns
 * the code of the first entry that fails.
 */
#include "platform/Ipv6StateCheck.h"

#include "validation/Ipv6Text.h"

#include <algorithm>

namespace quillon {

namespace {

constexpr int kMaxPrefixLength = 128;

bool IsUsable(const QString& text)
{
    return UsableIpv6Address(text).has_value();
}

// fe80::/10 is the link's own, made by the system; a gateway may be one, an address not.
bool IsAdapterAddress(const QString& text)
{
    const std::optional<Ipv6Groups> groups = ReadIpv6Groups(text);
    // The mask keeps the top ten bits, so fe80 to febf are refused and fec0 is not. The groups are
    // read only after IsUsable has passed.
    return IsUsable(text) && ((*groups)[0] & 0xffc0) != 0xfe80;
}

} // namespace

ResultCode CheckIpv6State(const Ipv6State& state)
{
    for (const IpAddress& a : state.addresses) {
        if (a.family != AddressFamily::Ipv6 || !IsAdapterAddress(a.address))
            return rc::InvalidIPAddress;
        if (a.prefixLength < 1 || a.prefixLength > kMaxPrefixLength)
            return rc::InvalidSubnetMask;
    }
    for (const IpGateway& g : state.gateways)
        if (!IsUsable(g.address))
            return rc::InvalidGateway;
    // An empty server list passes.
    return std::all_of(state.dnsServers.begin(), state.dnsServers.end(), IsUsable)
        ? rc::Done
        : rc::InvalidIPAddress;
}

} // namespace quillon
