#pragma once

#include <QString>

#include <optional>

namespace quillon {

// One link's IPv6 switches as the kernel keeps them, under /proc/sys/net/ipv6/conf/<link>/ of
// the network namespace we run in.
struct Ipv6Switches {
    bool disabled = false; // disable_ipv6
    int acceptRouterAdvertisements = 0; // accept_ra: 0 never, 1 unless forwarding, 2 always
    bool autoconfiguration = false; // autoconf: addresses from the advertised prefixes
    bool forwarding = false;
};

// The link's switches; nullopt when the name is no interface name or the kernel has no such
// link (or no IPv6 at all).
std::optional<Ipv6Switches> ReadIpv6Switches(const QString& link);

// Each writes one switch: 0 or the errno value (EINVAL for a name that is no interface name).
int SetIpv6Disabled(const QString& link, bool disabled);
int SetAcceptRouterAdvertisements(const QString& link, int value);
int SetIpv6Autoconfiguration(const QString& link, bool on);

} // namespace quillon
