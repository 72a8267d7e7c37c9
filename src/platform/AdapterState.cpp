/*
 * Converts adapter configuration between the typed AdapterState and the service's parallel text
 * lists, compares and describes states, and applies a wanted state through an adapter's methods.
 * Dotted text passes through a 32-bit value with the first octet on top, which serves both
 * addresses and masks. AdapterConfig::PutAddressing reads the current state first, and
 * PutAddressingThroughMethods then uses SameAddresses and SameGateways to decide which calls are
 * needed.
 */
#include "platform/AdapterState.h"

#include "platform/AdapterConfig.h"

#include <algorithm>
#include <tuple>

namespace quillon {

namespace {

std::optional<std::uint32_t> ParseDotted(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QString& part : parts) {
        bool number = false;
        const uint octet = part.toUInt(&number, 10);
        // Base 10 makes a leading zero harmless: "010" reads as 10, not as octal 8. The length
        // limit still refuses "0010".
        if (!number || part.isEmpty() || part.size() > 3 || octet > 255)
            return std::nullopt;
        value = (value << 8) | octet;
    }
    return value;
}

QString Dotted(std::uint32_t value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xff)
        .arg((value >> 8) & 0xff)
        .arg(value & 0xff);
}

bool IsIpv4(const QString& text)
{
    return ParseDotted(text).has_value();
}

std::vector<std::tuple<QString, int>> AddressSet(const AdapterState& state)
{
    std::vector<std::tuple<QString, int>> set;
    for (const IpAddress& a : state.addresses)
        set.emplace_back(NormalIpv4(a.address), a.prefixLength);
    std::sort(set.begin(), set.end());
    // std::unique drops only neighbouring equals, so the sort has to come first. A repeated entry
    // therefore does not make two states differ.
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

std::vector<std::tuple<QString, std::uint32_t>> GatewaySet(const AdapterState& state)
{
    std::vector<std::tuple<QString, std::uint32_t>> set;
    for (const IpGateway& g : state.gateways)
        set.emplace_back(NormalIpv4(g.address), g.metric);
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

// The configuration service's range of gateway metrics.
bool MethodsCanSet(const std::vector<IpGateway>& gateways)
{
    return std::all_of(gateways.begin(), gateways.end(),
                       [](const IpGateway& g) { return g.metric >= 1 && g.metric <= 9999; });
}

ResultCode FirstFailure(ResultCode first, ResultCode next)
{
    // A failure already in `first` hides whatever `next` holds, so a later success cannot cover
    // it.
    return first != rc::Done && first != rc::DoneRestartNeeded ? first : next;
}

} // namespace

QString NormalIpv4(const QString& text)
{
    const std::optional<std::uint32_t> value = ParseDotted(text);
    // SameIpv6 sends IPv6 texts through here as well and depends on their coming back unchanged.
    return value ? Dotted(*value) : text;
}

std::optional<int> PrefixOfMask(const QString& mask)
{
    const std::optional<std::uint32_t> value = ParseDotted(mask);
    if (!value)
        return std::nullopt;
    int prefix = 0;
    while (prefix < 32 && (*value & (0x80000000u >> prefix)) != 0)
        ++prefix;
    const std::uint32_t contiguous = prefix == 0 ? 0u : ~0u << (32 - prefix);
    if (*value != contiguous)
        return std::nullopt;
    return prefix;
}

QString MaskOfPrefix(int prefixLength)
{
    const int bits = std::clamp(prefixLength, 0, 32);
    return Dotted(bits == 0 ? 0u : ~0u << (32 - bits));
}

AdapterState AdapterStateOfServiceTexts(const ServiceTexts& texts)
{
    AdapterState state;
    state.dhcp = texts.dhcp;
    const QStringList addresses = texts.addresses.value_or(QStringList());
    const QStringList masks = texts.masks.value_or(QStringList());
    // QStringList::value gives an empty string past the end, so an address with a missing or
    // unreadable mask gets prefix length 32.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        if (IsIpv4(addresses[i]))
            state.addresses.push_back(
                {NormalIpv4(addresses[i]), PrefixOfMask(masks.value(i)).value_or(32)});
    const QStringList gateways = texts.gateways.value_or(QStringList());
    const QStringList metrics = texts.metrics.value_or(QStringList());
    for (qsizetype i = 0; i < gateways.size(); ++i) {
        bool number = false;
        // Metrics count only when the two lists are equally long; otherwise `number` stays false
        // and the position is used. Positions include skipped entries, so an IPv4 gateway after
        // one IPv6 gateway gets 2.
        const uint metric = metrics.size() == gateways.size() ? metrics[i].toUInt(&number) : 0;
        if (IsIpv4(gateways[i]))
            state.gateways.push_back(
                {NormalIpv4(gateways[i]), number ? metric : static_cast<std::uint32_t>(i + 1), 0});
    }
    state.dnsServers = texts.dnsServers;
    state.dnsDomain = texts.dnsDomain;
    return state;
}

ServiceTexts ServiceTextsOfAdapterState(const AdapterState& state)
{
    const auto listOrNone = [](const QStringList& list) {
        return list.isEmpty() ? std::nullopt : std::optional<QStringList>(list);
    };
    QStringList addresses;
    QStringList masks;
    for (const IpAddress& a : state.addresses) {
        addresses << a.address;
        masks << MaskOfPrefix(a.prefixLength);
    }
    QStringList gateways;
    QStringList metrics;
    for (const IpGateway& g : state.gateways) {
        gateways << g.address;
        metrics << QString::number(g.metric);
    }
    return {state.dhcp,          listOrNone(addresses), listOrNone(masks), listOrNone(gateways),
            listOrNone(metrics), state.dnsServers,      state.dnsDomain};
}

ResultCode PutAddressingThroughMethods(AdapterConfig& adapter, const AdapterState& wanted,
                                       const AdapterState& now)
{
    if (wanted.dhcp) {
        if (!now.dhcp)
            return adapter.EnableDHCP();
        return rc::Done;
    }
    ResultCode result = rc::Done;
    // An empty wanted list makes no call, so the adapter keeps the addresses it has.
    if (!wanted.addresses.empty() && (now.dhcp || !SameAddresses(wanted, now))) {
        QStringList addresses;
        QStringList masks;
        for (const IpAddress& a : wanted.addresses) {
            addresses << a.address;
            masks << MaskOfPrefix(a.prefixLength);
        }
        result = adapter.EnableStatic(addresses, masks);
    }
    // One metric out of range holds back the whole gateway list, not just that entry. An empty
    // list passes the check, so SetGateways is then called with empty lists.
    if ((now.dhcp || !SameGateways(wanted, now)) && MethodsCanSet(wanted.gateways)) {
        QStringList gateways;
        QStringList metrics;
        for (const IpGateway& g : wanted.gateways) {
            gateways << g.address;
            metrics << QString::number(g.metric);
        }
        // The gateways are set even when EnableStatic failed; its code is still the one returned.
        result = FirstFailure(result, adapter.SetGateways(gateways, metrics));
    }
    return result;
}

bool SameAddresses(const AdapterState& a, const AdapterState& b)
{
    // Two states under DHCP are equal whatever addresses they list; one under DHCP never equals a
    // static one.
    return a.dhcp == b.dhcp && (a.dhcp || AddressSet(a) == AddressSet(b));
}

bool SameGateways(const AdapterState& a, const AdapterState& b)
{
    return a.dhcp == b.dhcp && (a.dhcp || GatewaySet(a) == GatewaySet(b));
}

QString DescribeAddresses(const AdapterState& state)
{
    if (state.dhcp)
        return QStringLiteral("DHCP");
    QStringList parts;
    for (const IpAddress& a : state.addresses)
        parts << a.address + QLatin1Char('/') + QString::number(a.prefixLength);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

QString DescribeGateways(const AdapterState& state)
{
    if (state.dhcp)
        return QStringLiteral("DHCP");
    QStringList parts;
    for (const IpGateway& g : state.gateways)
        parts << g.address + QStringLiteral(" metric ") + QString::number(g.metric);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

// Beside the functions every restore uses, so that a program that restores always carries it
// for the backends it loads on demand.
ResultCode AdapterConfig::PutAddressing(const AdapterState& wanted)
{
    return PutAddressingThroughMethods(*this, wanted, ReadState());
}

} // namespace quillon
