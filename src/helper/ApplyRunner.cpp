#include "helper/ApplyRunner.h"

#include "platform/linux/netlink/StaticInput.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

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

ResultCode CheckAddressing(const QStringList& values)
{
    const std::optional<AdapterState> state = AddressingOfValues(values);
    if (!state)
        return rc::InvalidParameter;
    for (const IpAddress& a : state->addresses) {
        if (!IsValidHostAddress(a.address)
            || (a.broadcast && !a.broadcast->isEmpty() && !ParseIpv4(*a.broadcast)))
            return rc::InvalidIPAddress;
    }
    for (const IpGateway& g : state->gateways) {
        if (!IsValidHostAddress(g.address))
            return rc::InvalidGateway;
    }
    return rc::Done;
}

// The backend's code for a step whose values it would refuse; Done when it would take them.
ResultCode CheckStep(const ApplyStep& step)
{
    switch (step.operation) {
    case ApplyOperation::EnableStatic: {
        const auto [addresses, masks] = Unpaired(step.values);
        return ParseStaticAddresses(addresses, masks).result;
    }
    case ApplyOperation::SetGateways: {
        const auto [gateways, metrics] = Unpaired(step.values);
        return ParseGateways(gateways, metrics).result;
    }
    case ApplyOperation::SetDNSServers:
    case ApplyOperation::WriteNameServerList:
        return CheckServers(step.values);
    case ApplyOperation::SetWINSServer:
        return CheckServers(NonEmpty(step.values));
    case ApplyOperation::SetDNSDomain:
        return step.values.front().isEmpty() || IsValidDomainName(step.values.front())
            ? rc::Done
            : rc::InvalidDomainName;
    case ApplyOperation::SetComputerName:
        return IsValidComputerName(step.values.front()) ? rc::Done : rc::InvalidHostName;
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
    return rc::InvalidParameter;
}

} // namespace

ApplyOutcome RunApplyRequest(const ApplyRequest& request, AdapterConfigService& adapters,
                             MachineIdentity& identity)
{
    return RunCheckedApplyRequest(request, CheckStep, adapters, identity);
}

} // namespace quillon
