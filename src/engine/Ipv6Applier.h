#pragma once

#include "platform/AdapterState.h"

#include <optional>

namespace quillon {

class ActivationProgress;
class AdapterConfig;
struct Ipv6Settings;

// The IPv6 state a profile's IPv6 group asks for; nullopt when its method is not one this
// version knows. An address entry without a valid "/prefix" keeps prefix 0, which the platform
// refuses.
std::optional<Ipv6State> WantedIpv6(const Ipv6Settings& ipv6);

// The IPv6 group of an activation: puts the profile's IPv6 on the adapter, its IPv4 left as it
// is. A platform that sets no IPv6 fails the row with a word that says so rather than passing
// for done; a method this version does not know fails with a word of its own and changes
// nothing.
void ApplyIpv6(ActivationProgress& progress, AdapterConfig& adapter, const Ipv6Settings& ipv6);

} // namespace quillon
