/*
 * Judges the values of one step and answers with a result code. CheckApplyStep picks the check by
 * operation: what differs between the sides goes through the functions in ApplyStepRules, the rest
 * through shared validators. The two state operations are first turned back into structures, so
 * that a bad form gives InvalidParameter and bad contents a more specific code.
 */
#include "platform/privileged/ApplyStepCheck.h"

#include "platform/Ipv6StateCheck.h"
#include "platform/privileged/ApplySteps.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

#include <algorithm>

namespace quillon {

namespace {

QStringList NonEmpty(const QStringList& values)
{
    QStringList kept;
    for (const QString& value : values)
        if (!value.trimmed().isEmpty())
            kept << value.trimmed();
    return kept;
}

// An empty list passes, as all_of holds for no elements, so a step that names no servers is
// accepted.
ResultCode CheckServers(const QStringList& servers)
{
    return std::all_of(servers.begin(), servers.end(), IsValidHostAddress) ? rc::Done
                                                                           : rc::InvalidIPAddress;
}

ResultCode CheckAddressing(const QStringList& values, const ApplyStepRules& rules)
{
    const std::optional<AdapterState> state = AddressingOfValues(values);
    if (!state)
        return rc::InvalidParameter;
    for (const IpAddress& a : state->addresses) {
        // An unset broadcast (the subnet's own) and an empty one (none) pass; other text must
        // parse as IPv4.
        if (!rules.isAdapterAddress(a.address)
            || (a.broadcast && !a.broadcast->isEmpty() && !ParseIpv4(*a.broadcast)))
            return rc::InvalidIPAddress;
    }
    for (const IpGateway& g : state->gateways) {
        if (!IsValidHostAddress(g.address))
            return rc::InvalidGateway;
    }
    return rc::Done;
}

ResultCode CheckIpv6(const QStringList& values)
{
    const std::optional<Ipv6State> state = Ipv6StateOfValues(values);
    return state ? CheckIpv6State(*state) : rc::InvalidParameter;
}

} // namespace

// The cases that call front() need at least one value; DecodeApplyRequest ensures it by requiring
// exactly one for these operations.
ResultCode CheckApplyStep(const ApplyStep& step, const ApplyStepRules& rules)
{
    switch (step.operation) {
    case ApplyOperation::EnableStatic: {
        const auto [addresses, masks] = Unpaired(step.values);
        return rules.checkAddresses(addresses, masks);
    }
    case ApplyOperation::SetGateways: {
        const auto [gateways, metrics] = Unpaired(step.values);
        return rules.checkGateways(gateways, metrics);
    }
    case ApplyOperation::SetDNSServers:
    case ApplyOperation::WriteNameServerList:
        return CheckServers(step.values);
    case ApplyOperation::SetWINSServer:
        // Either WINS server may be empty, so blanks are dropped before the check; with both blank
        // the empty list passes.
        return CheckServers(NonEmpty(step.values));
    case ApplyOperation::SetDNSDomain:
        return step.values.front().isEmpty() || IsValidDomainName(step.values.front())
            ? rc::Done
            : rc::InvalidDomainName;
    case ApplyOperation::SetComputerName:
        return rules.isComputerName(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::SetHostName:
        return IsValidHostName(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::JoinWorkgroup:
        return IsValidWorkgroupName(step.values.front()) ? rc::Done : rc::InvalidParameter;
    case ApplyOperation::PutAddressing:
        return CheckAddressing(step.values, rules);
    case ApplyOperation::PutIpv6:
        return CheckIpv6(step.values);
    case ApplyOperation::EnableDHCP:
    case ApplyOperation::UseAutomaticDNS:
        return rc::Done;
    }
    // Reached only by a value that is no named operation.
    return rc::InvalidParameter;
}

} // namespace quillon
