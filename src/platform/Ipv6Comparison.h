#pragma once

#include "platform/AdapterState.h"

#include <QString>

namespace quillon {

// Whether two IPv6 states are one as the platform means it: the same mode, and under Manual
// the same addresses and default routes in any order and the DNS servers in order. Under
// Automatic and Off the adapter holds what the network offers, or nothing.
bool SameIpv6(const Ipv6State& a, const Ipv6State& b);

// "manual 2001:db8::5/64, via fe80::1 metric 100, DNS 2001:db8::53", "automatic", "off", for
// messages.
QString DescribeIpv6(const Ipv6State& state);

} // namespace quillon
