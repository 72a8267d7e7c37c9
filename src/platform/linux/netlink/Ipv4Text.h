#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace quillon {

// IPv4 addresses and masks as the profiles write them: four decimal octets joined by dots.
// Values are in host byte order.
std::optional<std::uint32_t> ParseIpv4(const QString& text);
QString FormatIpv4(std::uint32_t address);
// Whether an adapter or a gateway can have the address: not in 0/8 ("this network", which the
// kernel takes without adding it), nor multicast, reserved or broadcast.
bool IsHostAddress(std::uint32_t address);

// The prefix length of a contiguous mask such as 255.255.255.0; nullopt for text that is not an
// address, for a mask with holes (255.0.255.0) and for 0.0.0.0, which leaves no network part.
std::optional<int> MaskToPrefix(const QString& mask);
QString PrefixToMask(int prefixLength);

// The directed broadcast address of a subnet; nullopt for /31 and /32, which have none.
std::optional<std::uint32_t> BroadcastOf(std::uint32_t address, int prefixLength);

} // namespace quillon
