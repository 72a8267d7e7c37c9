#include "helper/ApplyRunner.h"

#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/linux/dns/DomainName.h"
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/linux/netlink/Ipv4Text.h"
#include "platform/linux/netlink/StaticInput.h"

#include <algorithm>

namespace quillon {

namespace {

// Splits "a, b, c, d" into (a, c) and (b, d).
std::pair<QStringList, QStringList> Unpaired(const QStringList& values)
{
    std::pair<QStringList, QStringList> lists;
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        lists.first << values[i];
        lists.second << values[i + 1];
    }
    return lists;
}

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
        const auto address = ParseIpv4(a.address);
        if (!address || !IsHostAddress(*address)
            || (a.broadcast && !a.broadcast->isEmpty() && !ParseIpv4(*a.broadcast)))
            return rc::InvalidIPAddress;
    }
    for (const IpGateway& g : state->gateways) {
        const auto gateway = ParseIpv4(g.address);
        if (!gateway || !IsHostAddress(*gateway))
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
        return LinuxMachineIdentity::isValidHostLabel(step.values.front()) ? rc::Done
                                                                           : rc::InvalidHostName;
    case ApplyOperation::SetHostName:
        return LinuxMachineIdentity::isValidHostName(step.values.front()) ? rc::Done
                                                                          : rc::InvalidHostName;
    case ApplyOperation::JoinWorkgroup:
        return LinuxMachineIdentity::isValidWorkgroupName(step.values.front())
            ? rc::Done
            : rc::InvalidParameter;
    case ApplyOperation::PutAddressing:
        return CheckAddressing(step.values);
    case ApplyOperation::EnableDHCP:
    case ApplyOperation::UseAutomaticDNS:
        return rc::Done;
    }
    return rc::InvalidParameter;
}

// The machine's names are no adapter's: their requests name the loopback link.
bool ChangesTheAdapter(const ApplyStep& step)
{
    switch (step.operation) {
    case ApplyOperation::SetComputerName:
    case ApplyOperation::SetHostName:
    case ApplyOperation::JoinWorkgroup:
        return false;
    default:
        return true;
    }
}

ResultCode RunStep(const ApplyStep& step, AdapterConfig& adapter, AdapterConfigService& adapters,
                   MachineIdentity& identity)
{
    switch (step.operation) {
    case ApplyOperation::EnableStatic: {
        const auto [addresses, masks] = Unpaired(step.values);
        return adapter.EnableStatic(addresses, masks);
    }
    case ApplyOperation::SetGateways: {
        const auto [gateways, metrics] = Unpaired(step.values);
        return adapter.SetGateways(gateways, metrics);
    }
    case ApplyOperation::EnableDHCP:
        return adapter.EnableDHCP();
    case ApplyOperation::SetDNSServers:
        return adapter.SetDNSServerSearchOrder(step.values);
    case ApplyOperation::UseAutomaticDNS:
        return adapter.SetDNSServerSearchOrder(std::nullopt);
    case ApplyOperation::SetDNSDomain:
        return adapter.SetDNSDomain(step.values.front());
    case ApplyOperation::SetWINSServer:
        return adapter.SetWINSServer(step.values[0], step.values[1]);
    case ApplyOperation::WriteNameServerList:
        adapters.WriteNameServerList(adapter.SettingID(), step.values);
        return rc::Done;
    case ApplyOperation::SetComputerName:
        return identity.SetComputerName(step.values.front()) ? rc::Done : rc::UnknownFailure;
    case ApplyOperation::SetHostName:
        return identity.SetHostName(step.values.front()) ? rc::Done : rc::UnknownFailure;
    case ApplyOperation::JoinWorkgroup:
        return static_cast<ResultCode>(identity.JoinWorkgroup(step.values.front()));
    case ApplyOperation::PutAddressing:
        return adapter.PutAddressing(*AddressingOfValues(step.values));
    }
    return rc::InvalidParameter;
}

} // namespace

ApplyOutcome RunApplyRequest(const ApplyRequest& request, AdapterConfigService& adapters,
                             MachineIdentity& identity)
{
    ApplyOutcome outcome;
    for (const ApplyStep& step : request.steps) {
        if (const ResultCode refused = CheckStep(step)) {
            outcome.refusal =
                QStringLiteral("step %1 holds a value that cannot be applied (code %2)")
                    .arg(&step - request.steps.data() + 1)
                    .arg(refused);
            outcome.refusalCode = refused;
            return outcome;
        }
    }
    const QString settingId = QLatin1Char('{') + request.adapter + QLatin1Char('}');
    AdapterConfigList configs = adapters.Connect();
    AdapterConfig* adapter = nullptr;
    for (const auto& config : configs)
        if (config->SettingID() == settingId)
            adapter = config.get();
    if (!adapter) {
        outcome.refusal = QStringLiteral("there is no adapter \"%1\"").arg(request.adapter);
        outcome.refusalCode = rc::NotFound;
        return outcome;
    }
    // Loopback and the like are no adapter the program offers: nothing of theirs is changed.
    if (!IsNetworkAdapter(*adapter)
        && std::any_of(request.steps.begin(), request.steps.end(), ChangesTheAdapter)) {
        outcome.refusal =
            QStringLiteral("\"%1\" is not a network adapter of this machine").arg(request.adapter);
        outcome.refusalCode = rc::NotFound;
        return outcome;
    }
    for (const ApplyStep& step : request.steps)
        outcome.codes.push_back(RunStep(step, *adapter, adapters, identity));
    return outcome;
}

} // namespace quillon
