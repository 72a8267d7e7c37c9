#pragma once

#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"

namespace quillon {

// The code every backend answers for an IPv6 state it would refuse, the same as for the IPv4
// fault of that kind: an address that cannot be an adapter's (70; link-local ones are the
// system's own), a prefix length outside 1..128 (66), a gateway that cannot be one (71), a DNS
// server that cannot be one (70). Done when each of them can. Addresses are checked under every mode: a trial's restore sends what
// was read.
ResultCode CheckIpv6State(const Ipv6State& state);

} // namespace quillon
