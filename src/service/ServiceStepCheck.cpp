/*
 * Judges the values of one apply step before it is carried out and answers with the result code to
 * report. CheckServiceStep picks the test by operation; paired lists are first split by Unpaired
 * and each half is tested by itself. Nothing here changes the step or the machine.
 */
#include "service/ServiceStepCheck.h"

#include "platform/privileged/ApplySteps.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

#include <algorithm>

namespace quillon {

namespace {

// True for an empty list, so a step without values passes the checks built on this.
template <typename Check>
bool AllOf(const QStringList& values, Check check)
{
    return std::all_of(values.begin(), values.end(), check);
}

// WMI gives no adapter a loopback address, though a name server may have one.
bool IsAdapterAddress(const QString& text)
{
    return IsValidHostAddress(text) && ParseIpv4(text).value_or(0) >> 24 != 127;
}

ResultCode CheckAddresses(const QStringList& addresses, const QStringList& masks)
{
    // Addresses come first, so when an address and a mask are both wrong the address is what gets
    // reported.
    if (!AllOf(addresses, IsAdapterAddress))
        return rc::InvalidIPAddress;
    return AllOf(masks, IsValidSubnetMask) ? rc::Done : rc::InvalidSubnetMask;
}

ResultCode CheckGateways(const QStringList& gateways, const QStringList& metrics)
{
    if (!AllOf(gateways, IsValidHostAddress))
        return rc::InvalidGateway;
    return AllOf(metrics, IsValidMetric) ? rc::Done : rc::InvalidParameter;
}

ResultCode CheckAddressing(const QStringList& values)
{
    const std::optional<AdapterState> state = AddressingOfValues(values);
    if (!state)
        return rc::InvalidParameter;
    for (const IpAddress& a : state->addresses)
        if (!IsAdapterAddress(a.address)
            || (a.broadcast && !a.broadcast->isEmpty() && !ParseIpv4(*a.broadcast)))
            return rc::InvalidIPAddress;
    for (const IpGateway& g : state->gateways)
        if (!IsValidHostAddress(g.address))
            return rc::InvalidGateway;
    return rc::Done;
}

QStringList NonEmpty(const QStringList& values)
{
    QStringList kept;
    for (const QString& value : values)
        if (!value.isEmpty())
            kept << value;
    return kept;
}

} // namespace

// The operations that read values.front() need at least one value, which the caller must ensure.
ResultCode CheckServiceStep(const ApplyStep& step)
{
    switch (step.operation) {
    case ApplyOperation::EnableStatic: {
        const auto [addresses, masks] = Unpaired(step.values);
        return CheckAddresses(addresses, masks);
    }
    case ApplyOperation::SetGateways: {
        const auto [gateways, metrics] = Unpaired(step.values);
        return CheckGateways(gateways, metrics);
    }
    case ApplyOperation::SetDNSServers:
    case ApplyOperation::WriteNameServerList:
        return AllOf(step.values, IsValidHostAddress) ? rc::Done : rc::InvalidIPAddress;
    case ApplyOperation::SetWINSServer:
        return AllOf(NonEmpty(step.values), IsValidHostAddress) ? rc::Done : rc::InvalidIPAddress;
    case ApplyOperation::SetDNSDomain:
        return step.values.front().isEmpty() || IsValidDomainName(step.values.front())
            ? rc::Done
            : rc::InvalidDomainName;
    case ApplyOperation::SetComputerName:
        // Windows takes a DNS host label of up to 63 characters; NetBIOS keeps the first 15.
        return IsValidHostLabel(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::SetHostName:
        return IsValidHostName(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::JoinWorkgroup:
        return IsValidWorkgroupName(step.values.front()) ? rc::Done : rc::InvalidParameter;
    case ApplyOperation::PutAddressing:
        return CheckAddressing(step.values);
    case ApplyOperation::EnableDHCP:
    case ApplyOperation::UseAutomaticDNS:
        return rc::Done;
    }
    // Reached only by an operation value that no case names; it is refused, so a new operation
    // stays blocked until it gets a case.
    return rc::InvalidParameter;
}

} // namespace quillon
