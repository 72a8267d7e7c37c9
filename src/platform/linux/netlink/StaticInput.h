#pragma once

#include "platform/ResultCodes.h"
#include "platform/linux/netlink/NetlinkState.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

// The arguments of the adapter methods checked and turned into kernel records, all of them
// before anything is changed. `result` is 0 when every entry is valid; the records then carry
// link index 0 until the link is known. Repeated entries are kept once.
template<typename Record> struct ParsedInput {
    ResultCode result = rc::Done;
    std::vector<Record> records;
};

// 68 for empty or unequal lists, 70 for a bad address, 66 for a bad mask.
ParsedInput<AddressRecord> ParseStaticAddresses(const QStringList& addresses,
                                                const QStringList& masks);

// 71 for a bad gateway, 68 for unequal lists or a metric that is not a number from 1 to 9999.
// Without metrics gateway n gets metric n (from 1).
ParsedInput<RouteRecord> ParseGateways(const QStringList& gateways,
                                       const std::optional<QStringList>& metrics);

// 70 when any server is not an address a host can have (0.0.0.0, multicast or broadcast).
ResultCode CheckServers(const QStringList& servers);

// Servers that CheckServers let through as every system file and call gets them: in normal form
// (10.0.0.1 for 010.000.000.001, which a resolver might read as an octal 8.0.0.1).
QStringList NormalAddresses(const QStringList& servers);

} // namespace quillon
