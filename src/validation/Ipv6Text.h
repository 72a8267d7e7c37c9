#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace quillon {

// The eight 16-bit groups of an IPv6 address.
using Ipv6Groups = std::array<std::uint16_t, 8>;

// An address in the standard text form: up to eight groups of one to four hex digits, at most
// one "::" for a run of zero groups, the last two groups optionally as a dotted IPv4 address.
// No zone id ("%eth0"), no brackets, no blanks: nullopt for those and anything else.
std::optional<Ipv6Groups> ReadIpv6Groups(QStringView text);

// The recommended text form: lower case, no leading zeros, the longest run of two or more zero
// groups (the first of equal runs) written as "::".
QString CompressedIpv6(const Ipv6Groups& groups);

// The address a profile may give an adapter, a gateway or a DNS server: not "::", not a loopback
// or multicast address, not an IPv4 address in IPv6 form. The compressed form, or nullopt.
std::optional<QString> UsableIpv6Address(QStringView text);

// "address/prefix length" with a prefix from 1 to 128, in the compressed form; nullopt otherwise.
std::optional<QString> UsableIpv6Entry(QStringView text);

} // namespace quillon
