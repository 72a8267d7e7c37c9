#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

class AdapterConfig;

// The address families an adapter's state can hold.
enum class AddressFamily { Ipv4, Ipv6 };

// An address of an adapter with its prefix length, the address in its family's text form
// (IPv4: dotted; IPv6: compressed, lower case, without a zone).
struct IpAddress {
    QString address;
    int prefixLength = 0;
    // The broadcast address as the platform holds it, so that one put back looks as it did:
    // "" when it has none, nullopt when unknown (it gets its subnet's own). Not part of what
    // the address is.
    std::optional<QString> broadcast = std::nullopt;
    AddressFamily family = AddressFamily::Ipv4;

    bool operator==(const IpAddress& other) const
    {
        return family == other.family && address == other.address
            && prefixLength == other.prefixLength;
    }
};

// A default route through a gateway with its metric as the platform has it (0 included).
struct IpGateway {
    QString address;
    std::uint32_t metric = 0;
    // Who put the route there, in the platform's own numbering (Linux: its RTPROT_ number), so
    // that one put back looks as it did; 0 when unknown. Not part of what the route is.
    int origin = 0;

    bool operator==(const IpGateway& other) const
    {
        return address == other.address && metric == other.metric;
    }
};

// How an adapter comes by its IPv6.
enum class Ipv6Mode {
    Automatic, // router advertisements, and DHCPv6 where the network offers it
    Manual, // only the addresses, default routes and DNS servers put there
    Off, // IPv6 disabled on the adapter
};

// An adapter's IPv6, beside its IPv4 and independent of it.
struct Ipv6State {
    Ipv6Mode mode = Ipv6Mode::Automatic;
    // Its global addresses (family Ipv6) in the adapter's order, link-local ones left out;
    // under Automatic those the network gave it.
    std::vector<IpAddress> addresses;
    // Its default routes (::/0), the gateway's address in IPv6 text form.
    std::vector<IpGateway> gateways;
    // Its IPv6 DNS servers in search order.
    QStringList dnsServers;

    bool operator==(const Ipv6State&) const = default;
};

// One adapter's configuration, typed, in one form for every backend and every reader. Its
// addressing (DHCP, addresses, gateways) is what a trial keeps and puts back as one.
struct AdapterState {
    bool dhcp = false;
    std::vector<IpAddress> addresses; // IPv4, in the adapter's order
    std::vector<IpGateway> gateways; // IPv4, in the adapter's order
    std::optional<QStringList> dnsServers; // IPv4, in search order; nullopt when none is reported
    QString dnsDomain;
    // nullopt where the backend does not read IPv6.
    std::optional<Ipv6State> ipv6;

    bool operator==(const AdapterState&) const = default;
};

// An adapter's state in the texts of the Windows configuration service's properties, which the
// simulated machine's file keeps alike. A list is nullopt when the service reports none.
struct ServiceTexts {
    bool dhcp = false;
    std::optional<QStringList> addresses;
    std::optional<QStringList> masks; // masks[i] is the mask of addresses[i]
    std::optional<QStringList> gateways;
    std::optional<QStringList> metrics; // metrics[i] is the metric of gateways[i]
    std::optional<QStringList> dnsServers;
    QString dnsDomain;
};

// The state those texts describe: masks become prefix lengths, the IPv4 entries are kept (the
// service lists IPv6 ones beside them), and without one metric per gateway they are numbered
// 1, 2, ... as the service does.
AdapterState AdapterStateOfServiceTexts(const ServiceTexts& texts);
// The texts of a state: prefix lengths as masks, metrics in decimal; a list without entries is
// nullopt, as the service reports none.
ServiceTexts ServiceTextsOfAdapterState(const AdapterState& state);

// Makes the adapter's addressing that state's through its configuration methods, changing
// only what differs from `now`. What those methods cannot express (no address at all, a metric
// outside 1..9999) is left as it is; the caller reads the state back. The first failing code.
ResultCode PutAddressingThroughMethods(AdapterConfig& adapter, const AdapterState& wanted,
                                       const AdapterState& now);

// The same address or mask in one form ("010.0.0.1" and "10.0.0.1" are one address); the text
// as it is when it is no dotted IPv4 address.
QString NormalIpv4(const QString& text);
std::optional<int> PrefixOfMask(const QString& mask);
QString MaskOfPrefix(int prefixLength);

// Whether two states are one as the platform means it: address and gateway sets in any order,
// addresses in their normal form; an adapter under DHCP holds what its lease brings.
bool SameAddresses(const AdapterState& a, const AdapterState& b);
bool SameGateways(const AdapterState& a, const AdapterState& b);

// "192.0.2.5/24, 10.0.0.1/8" ("none" when empty, "DHCP" under DHCP), for messages.
QString DescribeAddresses(const AdapterState& state);
QString DescribeGateways(const AdapterState& state);

} // namespace quillon
