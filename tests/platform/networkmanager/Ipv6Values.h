#pragma once

#include "platform/AdapterState.h"

#include <utility>

namespace quillon::test {

inline IpAddress V6(const char* address, int prefix)
{
    return {QString::fromLatin1(address), prefix, std::nullopt, AddressFamily::Ipv6};
}

inline Ipv6State Manual(std::vector<IpAddress> addresses, std::vector<IpGateway> gateways,
                        QStringList servers)
{
    return {Ipv6Mode::Manual, std::move(addresses), std::move(gateways), std::move(servers)};
}

} // namespace quillon::test
