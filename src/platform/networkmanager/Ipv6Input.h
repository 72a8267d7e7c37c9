#pragma once

#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"

#include <QString>

#include <optional>

namespace quillon {

// An IPv6 address in its compressed form, as NetworkManager writes it; nullopt when the text is
// no IPv6 address.
std::optional<QString> NormalIpv6(const QString& text);

// An IPv6 state checked as the IPv4 methods check theirs: a bad address 70 (one no adapter may
// have, link-local ones included), a bad prefix 66, a bad gateway 71, a bad DNS server 70. The
// state in the compressed form when it is good; under
// Automatic and Off without addresses, gateways or servers (the network or nothing brings them).
struct Ipv6Input {
    ResultCode result = rc::Done;
    Ipv6State state;
};
Ipv6Input CheckIpv6(const Ipv6State& wanted);

// Whether an address is one the adapter makes itself (fe80::/10).
bool IsLinkLocalIpv6(const QString& address);

} // namespace quillon
