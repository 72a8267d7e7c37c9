#include "platform/Ipv6Comparison.h"

#include "platform/Ipv6ModeNames.h"

namespace quillon {

namespace {

// The IPv6 addresses and routes in the form the IPv4 comparisons take, which keep a text that
// is no IPv4 address as it is.
AdapterState AsStatic(const Ipv6State& state)
{
    AdapterState s;
    s.addresses = state.addresses;
    s.gateways = state.gateways;
    return s;
}

} // namespace

bool SameIpv6(const Ipv6State& a, const Ipv6State& b)
{
    if (a.mode != b.mode)
        return false;
    return a.mode != Ipv6Mode::Manual
        || (SameAddresses(AsStatic(a), AsStatic(b)) && SameGateways(AsStatic(a), AsStatic(b))
            && a.dnsServers == b.dnsServers);
}

QString DescribeIpv6(const Ipv6State& state)
{
    if (state.mode != Ipv6Mode::Manual)
        return Ipv6ModeName(state.mode);
    const QString dns = state.dnsServers.isEmpty() ? QStringLiteral("none")
                                                   : state.dnsServers.join(QStringLiteral(", "));
    return QStringLiteral("manual %1, via %2, DNS %3")
        .arg(DescribeAddresses(AsStatic(state)), DescribeGateways(AsStatic(state)), dns);
}

} // namespace quillon
