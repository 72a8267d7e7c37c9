#include "platform/privileged/ApplySteps.h"

#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/PlatformError.h"

#include <algorithm>

namespace quillon {

namespace {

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

ResultCode RunMachineStep(const ApplyStep& step, MachineIdentity& identity)
{
    switch (step.operation) {
    case ApplyOperation::SetComputerName: {
        // Done, done after a restart, or the system's error number: the row says which.
        const std::int32_t renamed = identity.RenameComputer(step.values.front());
        return renamed == MachineIdentity::kFailedWithoutCode ? rc::UnknownFailure
                                                              : static_cast<ResultCode>(renamed);
    }
    case ApplyOperation::SetHostName:
        return identity.SetHostName(step.values.front()) ? rc::Done : rc::UnknownFailure;
    case ApplyOperation::JoinWorkgroup:
        return static_cast<ResultCode>(identity.JoinWorkgroup(step.values.front()));
    default:
        return rc::InvalidParameter;
    }
}

ResultCode RunAdapterStep(const ApplyStep& step, AdapterConfig& adapter,
                          AdapterConfigService& adapters)
{
    switch (step.operation) {
    case ApplyOperation::EnableStatic: {
        const auto [addresses, masks] = Unpaired(step.values);
        const ResultCode code = adapter.EnableStatic(addresses, masks);
        // The configuration service can answer 81 while it lets go of the DHCP client; once
        // more then usually succeeds (the program tries again the same way when it has the rights).
        return code == rc::DHCPServiceFailed ? adapter.EnableStatic(addresses, masks) : code;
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
        // A step's failure, so that the steps after it still run and answer.
        try {
            adapters.WriteNameServerList(adapter.SettingID(), step.values);
        } catch (const PlatformError&) {
            return rc::ConfigStoreError;
        }
        return rc::Done;
    case ApplyOperation::PutAddressing:
        return adapter.PutAddressing(*AddressingOfValues(step.values));
    case ApplyOperation::PutIpv6:
        return adapter.PutIpv6(*Ipv6StateOfValues(step.values));
    default:
        return rc::InvalidParameter;
    }
}

} // namespace

std::pair<QStringList, QStringList> Unpaired(const QStringList& values)
{
    std::pair<QStringList, QStringList> lists;
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        lists.first << values[i];
        lists.second << values[i + 1];
    }
    return lists;
}

ApplyReply ReplyOf(const ApplyRequest& request, const ApplyOutcome& outcome)
{
    if (outcome.refusal.isEmpty())
        return {ApplyStatus::Applied, outcome.codes, QString()};
    ApplyReply reply{ApplyStatus::Refused, {}, outcome.refusal};
    for (std::size_t i = 0; i < request.steps.size(); ++i) {
        const bool refused =
            outcome.refusedStep ? *outcome.refusedStep == i : ChangesTheAdapter(request.steps[i]);
        reply.codes.push_back(refused ? outcome.refusalCode : rc::NotApplied);
    }
    return reply;
}

ApplyOutcome RunCheckedApplyRequest(const ApplyRequest& request, ApplyStepCheck check,
                                    AdapterConfigService& adapters, MachineIdentity& identity)
{
    ApplyOutcome outcome;
    for (std::size_t i = 0; i < request.steps.size(); ++i) {
        if (const ResultCode refused = check(request.steps[i])) {
            outcome.refusal =
                QStringLiteral("step %1 holds a value that cannot be applied (code %2)")
                    .arg(i + 1)
                    .arg(refused);
            outcome.refusalCode = refused;
            outcome.refusedStep = i;
            return outcome;
        }
    }
    const bool changesAdapter =
        std::any_of(request.steps.begin(), request.steps.end(), ChangesTheAdapter);
    AdapterConfigList configs;
    AdapterConfig* adapter = nullptr;
    if (changesAdapter) {
        const QString settingId = QLatin1Char('{') + request.adapter + QLatin1Char('}');
        configs = adapters.Connect();
        for (const auto& config : configs)
            if (config->SettingID() == settingId)
                adapter = config.get();
        if (!adapter) {
            outcome.refusal = QStringLiteral("there is no adapter \"%1\"").arg(request.adapter);
            outcome.refusalCode = rc::NotFound;
            return outcome;
        }
        // Loopback and the like are no adapter the program offers: nothing of theirs is changed.
        if (!IsNetworkAdapter(*adapter)) {
            outcome.refusal = QStringLiteral("\"%1\" is not a network adapter of this machine")
                                  .arg(request.adapter);
            outcome.refusalCode = rc::NotFound;
            return outcome;
        }
    }
    for (const ApplyStep& step : request.steps)
        outcome.codes.push_back(ChangesTheAdapter(step) ? RunAdapterStep(step, *adapter, adapters)
                                                        : RunMachineStep(step, identity));
    return outcome;
}

} // namespace quillon
