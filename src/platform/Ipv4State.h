#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

class AdapterConfig;

// An IPv4 address of an adapter with its prefix length, the address in dotted form.
struct Ipv4Address {
    QString address;
    int prefixLength = 0;
    // The broadcast address as the platform holds it, so that one put back looks as it did:
    // "" when it has none, nullopt when unknown (it gets its subnet's own). Not part of what
    // the address is.
    std::optional<QString> broadcast = std::nullopt;

    bool operator==(const Ipv4Address& other) const
    {
        return address == other.address && prefixLength == other.prefixLength;
    }
};

// A default route through a gateway with its metric as the platform has it (0 included).
struct Ipv4Gateway {
    QString address;
    std::uint32_t metric = 0;
    // Who put the route there, in the platform's own numbering (Linux: its RTPROT_ number), so
    // that one put back looks as it did; 0 when unknown. Not part of what the route is.
    int origin = 0;

    bool operator==(const Ipv4Gateway& other) const
    {
        return address == other.address && metric == other.metric;
    }
};

// One adapter's IPv4 configuration, typed: what a trial keeps and puts back.
struct Ipv4State {
    bool dhcp = false;
    std::vector<Ipv4Address> addresses; // in the adapter's order
    std::vector<Ipv4Gateway> gateways;

    bool operator==(const Ipv4State&) const = default;
};

// The state from an adapter's properties (masks become prefix lengths; without one metric per
// gateway they are numbered 1, 2, ... as the configuration service does).
Ipv4State Ipv4StateFromProperties(const AdapterConfig& adapter);

// Makes the adapter's configuration that state through its configuration methods, changing
// only what differs from `now`. What those methods cannot express (no address at all, a metric
// outside 1..9999) is left as it is; the caller reads the state back. The first failing code.
ResultCode PutIpv4StateThroughMethods(AdapterConfig& adapter, const Ipv4State& wanted,
                                      const Ipv4State& now);

// The same address or mask in one form ("010.0.0.1" and "10.0.0.1" are one address); the text
// as it is when it is no dotted IPv4 address.
QString NormalIpv4(const QString& text);
std::optional<int> PrefixOfMask(const QString& mask);
QString MaskOfPrefix(int prefixLength);

// Whether two states are one as the platform means it: address and gateway sets in any order,
// addresses in their normal form; an adapter under DHCP holds what its lease brings.
bool SameAddresses(const Ipv4State& a, const Ipv4State& b);
bool SameGateways(const Ipv4State& a, const Ipv4State& b);

// "192.0.2.5/24, 10.0.0.1/8" ("none" when empty, "DHCP" under DHCP), for messages.
QString DescribeAddresses(const Ipv4State& state);
QString DescribeGateways(const Ipv4State& state);

} // namespace quillon
