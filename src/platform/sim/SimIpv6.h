#pragma once

#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// What the router on an adapter's link of the simulated machine advertises: the prefix an
// adapter under Automatic takes its address from, the router's own address (its default route)
// and the DNS servers it names.
struct SimRouterAdvertisement {
    QString prefix; // "fd77::/64"
    QString router;
    QStringList dnsServers;

    bool operator==(const SimRouterAdvertisement&) const = default;
};

// An IPv6 address in its compressed form, nullopt when the text is none: no IPv4 address, no
// zone, no blanks.
std::optional<QString> SimIpv6Address(const QString& text);

// The answer the configuration service gives a wanted IPv6 state before it changes anything:
// rc::InvalidIPAddress for an address that is no global unicast one or a DNS server that is no
// address, rc::InvalidSubnetMask for a prefix outside 1..128, rc::InvalidGateway for a gateway
// that is no unicast address (a link-local one is the usual IPv6 gateway). Only a Manual state
// has addresses to check.
ResultCode CheckIpv6(const Ipv6State& wanted);

// The state the service keeps for a wanted one: addresses in their compressed form, a route put
// without a metric given the system's own; under Automatic what the router advertises (an
// address of a /64 prefix made of the hardware address, as stateless autoconfiguration does),
// nothing without one; under Off nothing.
Ipv6State SimIpv6Taken(const Ipv6State& wanted, const std::optional<SimRouterAdvertisement>& router,
                       const QString& macAddress);

// The metric the system gives a default route put without one and a route a router advertised.
inline constexpr std::uint32_t kSimIpv6RouteMetric = 1024;

} // namespace quillon
