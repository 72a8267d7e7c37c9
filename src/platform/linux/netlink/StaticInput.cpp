/*
 * Checks lists of text and turns them into address and route records without touching the kernel.
 * The first bad entry ends a parse through Failed, which returns its code and no records, so a
 * caller never gets half a list. Servers take two steps instead: CheckServers judges them, then
 * NormalAddresses rewrites them.
 */
#include "platform/linux/netlink/StaticInput.h"

#include "validation/Ipv4Text.h"

#include <algorithm>

namespace quillon {

namespace {

// Sameness is the record's own operator==, which ignores broadcast and protocol. The first
// occurrence keeps its place.
template<typename Record> void AddOnce(std::vector<Record>& records, const Record& record)
{
    if (std::find(records.begin(), records.end(), record) == records.end())
        records.push_back(record);
}

template<typename Record> ParsedInput<Record> Failed(ResultCode result)
{
    return {result, {}};
}

} // namespace

ParsedInput<AddressRecord> ParseStaticAddresses(const QStringList& addresses,
                                                const QStringList& masks)
{
    // Address i is paired with mask i, so the lengths must match.
    if (addresses.isEmpty() || addresses.size() != masks.size())
        return Failed<AddressRecord>(rc::InvalidParameter);
    ParsedInput<AddressRecord> parsed;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const auto address = ParseIpv4(addresses[i]);
        if (!address || !IsHostAddress(*address))
            return Failed<AddressRecord>(rc::InvalidIPAddress);
        const auto prefixLength = MaskToPrefix(masks[i]);
        if (!prefixLength)
            return Failed<AddressRecord>(rc::InvalidSubnetMask);
        AddOnce(parsed.records, AddressRecord{0, *address, *prefixLength});
    }
    return parsed;
}

ParsedInput<RouteRecord> ParseGateways(const QStringList& gateways,
                                       const std::optional<QStringList>& metrics)
{
    // Absent metrics differ from an empty list, which fails unless there are no gateways either.
    if (metrics && metrics->size() != gateways.size())
        return Failed<RouteRecord>(rc::InvalidParameter);
    ParsedInput<RouteRecord> parsed;
    for (qsizetype i = 0; i < gateways.size(); ++i) {
        const auto gateway = ParseIpv4(gateways[i]);
        if (!gateway || !IsHostAddress(*gateway))
            return Failed<RouteRecord>(rc::InvalidGateway);
        std::uint32_t metric = static_cast<std::uint32_t>(i + 1);
        if (metrics) {
            if (!IsValidMetric((*metrics)[i]))
                return Failed<RouteRecord>(rc::InvalidParameter);
            // The check has to come first, as toUInt gives 0 for text it cannot read.
            metric = (*metrics)[i].toUInt();
        }
        AddOnce(parsed.records, RouteRecord{0, *gateway, metric});
    }
    return parsed;
}

ResultCode CheckServers(const QStringList& servers)
{
    // An empty list passes, since all_of is true for it.
    const bool allValid = std::all_of(servers.begin(), servers.end(), IsValidHostAddress);
    return allValid ? rc::Done : rc::InvalidIPAddress;
}

QStringList NormalAddresses(const QStringList& servers)
{
    QStringList normal;
    // Text that does not parse becomes address 0 here and raises no error, hence CheckServers
    // first.
    for (const QString& server : servers)
        normal << FormatIpv4(ParseIpv4(server).value_or(0));
    return normal;
}

} // namespace quillon
