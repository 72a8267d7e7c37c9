#include "service/ServiceStepCheck.h"

#include "platform/privileged/ApplySteps.h"
#include "platform/sim/SimValidation.h"

namespace quillon {

namespace {

bool IsHostLabel(const QString& name)
{
    return !name.contains(u'.') && IsDomainName(name);
}

ResultCode CheckAddresses(const QStringList& addresses, const QStringList& masks)
{
    if (!AllOf(addresses, IsHostAddress))
        return rc::InvalidIPAddress;
    return AllOf(masks, IsSubnetMask) ? rc::Done : rc::InvalidSubnetMask;
}

ResultCode CheckGateways(const QStringList& gateways, const QStringList& metrics)
{
    if (!AllOf(gateways, IsHostAddress))
        return rc::InvalidGateway;
    return AllOf(metrics, IsMetric) ? rc::Done : rc::InvalidParameter;
}

ResultCode CheckIpv4State(const QStringList& values)
{
    const std::optional<Ipv4State> state = Ipv4StateOfValues(values);
    if (!state)
        return rc::InvalidParameter;
    for (const Ipv4Address& a : state->addresses)
        if (!IsHostAddress(a.address)
            || (a.broadcast && !a.broadcast->isEmpty() && !IsServerAddress(*a.broadcast)))
            return rc::InvalidIPAddress;
    for (const Ipv4Gateway& g : state->gateways)
        if (!IsHostAddress(g.address))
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
        return AllOf(step.values, IsServerAddress) ? rc::Done : rc::InvalidIPAddress;
    case ApplyOperation::SetWINSServer:
        return AllOf(NonEmpty(step.values), IsServerAddress) ? rc::Done : rc::InvalidIPAddress;
    case ApplyOperation::SetDNSDomain:
        return step.values.front().isEmpty() || IsDomainName(step.values.front())
            ? rc::Done
            : rc::InvalidDomainName;
    case ApplyOperation::SetComputerName:
        return IsHostLabel(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::SetHostName:
        return IsDomainName(step.values.front()) ? rc::Done : rc::InvalidHostName;
    case ApplyOperation::JoinWorkgroup:
        return IsNetBiosName(step.values.front()) ? rc::Done : rc::InvalidParameter;
    case ApplyOperation::PutIpv4State:
        return CheckIpv4State(step.values);
    case ApplyOperation::EnableDHCP:
    case ApplyOperation::UseAutomaticDNS:
        return rc::Done;
    }
    return rc::InvalidParameter;
}

} // namespace quillon
