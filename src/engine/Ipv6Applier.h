#pragma once

namespace quillon {

class ActivationProgress;
struct Ipv6Settings;

// The IPv6 group of an activation. No platform sets IPv6 yet, so a ticked group fails with a
// word that says so rather than passing for done, and the adapter's IPv6 stays as it is; a
// method this version does not know fails with a word of its own.
void ApplyIpv6(ActivationProgress& progress, const Ipv6Settings& ipv6);

} // namespace quillon
