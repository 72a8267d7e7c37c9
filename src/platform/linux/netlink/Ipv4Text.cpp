#include "platform/linux/netlink/Ipv4Text.h"

#include <QStringList>

namespace quillon {

namespace {

std::optional<std::uint32_t> ParseOctet(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c.unicode() - '0');
    }
    if (value > 255)
        return std::nullopt;
    return value;
}

std::uint32_t PrefixBits(int prefixLength)
{
    return prefixLength <= 0 ? 0u : ~0u << (32 - prefixLength);
}

} // namespace

std::optional<std::uint32_t> ParseIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::uint32_t address = 0;
    for (const QString& part : parts) {
        const auto octet = ParseOctet(part);
        if (!octet)
            return std::nullopt;
        address = (address << 8) | *octet;
    }
    return address;
}

QString FormatIpv4(std::uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

bool IsHostAddress(std::uint32_t address)
{
    const std::uint32_t firstOctet = address >> 24;
    return firstOctet != 0 && firstOctet < 224;
}

std::optional<int> MaskToPrefix(const QString& mask)
{
    const auto bits = ParseIpv4(mask);
    if (!bits || *bits == 0)
        return std::nullopt;
    const int prefixLength = __builtin_popcount(*bits);
    if (PrefixBits(prefixLength) != *bits)
        return std::nullopt;
    return prefixLength;
}

QString PrefixToMask(int prefixLength)
{
    return FormatIpv4(PrefixBits(prefixLength));
}

std::optional<std::uint32_t> BroadcastOf(std::uint32_t address, int prefixLength)
{
    if (prefixLength >= 31)
        return std::nullopt;
    return address | ~PrefixBits(prefixLength);
}

} // namespace quillon
