#include "platform/privileged/PrivilegedAdapterConfig.h"

#include "platform/PlatformError.h"

namespace quillon {

namespace {

// A request always names an adapter; machine-wide steps name the loopback link, which every
// network namespace has.
const QString kLoopback = QStringLiteral("lo");

QStringList Paired(const QStringList& first, const QStringList& second)
{
    QStringList values;
    for (qsizetype i = 0; i < first.size(); ++i)
        values << first[i] << second[i];
    return values;
}

ResultCode RunOne(const ApplyChannel& helper, const QString& adapter, ApplyOperation operation,
                  const QStringList& values)
{
    const std::vector<ResultCode> codes = helper.Run({adapter, {{operation, values}}});
    if (codes.size() != 1)
        throw PlatformError("quillon-apply-helper did not answer the step");
    return codes.front();
}

} // namespace

QString InterfaceOfSettingId(const QString& settingId)
{
    if (settingId.startsWith(u'{') && settingId.endsWith(u'}'))
        return settingId.mid(1, settingId.size() - 2);
    return settingId;
}

PrivilegedAdapterConfig::PrivilegedAdapterConfig(std::unique_ptr<AdapterConfig> direct,
                                                 std::shared_ptr<const ApplyChannel> helper)
    : direct_(std::move(direct)), helper_(std::move(helper))
{
}

ResultCode PrivilegedAdapterConfig::run(ApplyOperation operation, const QStringList& values) const
{
    return RunOne(*helper_, InterfaceOfSettingId(direct_->SettingID()), operation, values);
}

ResultCode PrivilegedAdapterConfig::EnableStatic(const QStringList& addresses,
                                                 const QStringList& masks)
{
    // The backend's answer to lists that cannot be paired, given without asking for rights.
    if (addresses.isEmpty() || addresses.size() != masks.size())
        return rc::InvalidParameter;
    return run(ApplyOperation::EnableStatic, Paired(addresses, masks));
}

ResultCode PrivilegedAdapterConfig::SetGateways(const QStringList& gateways,
                                                const std::optional<QStringList>& metrics)
{
    QStringList given = metrics.value_or(QStringList());
    if (!metrics)
        for (qsizetype n = 1; n <= gateways.size(); ++n)
            given << QString::number(n);
    if (given.size() != gateways.size())
        return rc::InvalidParameter;
    return run(ApplyOperation::SetGateways, Paired(gateways, given));
}

ResultCode PrivilegedAdapterConfig::PutAddressing(const AdapterState& wanted)
{
    return run(ApplyOperation::PutAddressing, AddressingValues(wanted));
}

ResultCode PrivilegedAdapterConfig::PutIpv6(const Ipv6State& wanted)
{
    return run(ApplyOperation::PutIpv6, Ipv6Values(wanted));
}

ResultCode PrivilegedAdapterConfig::EnableDHCP()
{
    return run(ApplyOperation::EnableDHCP);
}

ResultCode
PrivilegedAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    return servers ? run(ApplyOperation::SetDNSServers, *servers)
                   : run(ApplyOperation::UseAutomaticDNS);
}

ResultCode PrivilegedAdapterConfig::SetDNSDomain(const QString& domain)
{
    return run(ApplyOperation::SetDNSDomain, {domain});
}

ResultCode PrivilegedAdapterConfig::SetWINSServer(const QString& primary, const QString& secondary)
{
    return run(ApplyOperation::SetWINSServer, {primary, secondary});
}

PrivilegedAdapterConfigService::PrivilegedAdapterConfigService(
    AdapterConfigService& direct, std::shared_ptr<const ApplyChannel> helper)
    : direct_(direct), helper_(std::move(helper))
{
}

AdapterConfigList PrivilegedAdapterConfigService::Connect()
{
    AdapterConfigList wrapped;
    for (auto& config : direct_.Connect())
        wrapped.push_back(std::make_unique<PrivilegedAdapterConfig>(std::move(config), helper_));
    return wrapped;
}

QString PrivilegedAdapterConfigService::ConnectionName(const QString& settingId) const
{
    return direct_.ConnectionName(settingId);
}

void PrivilegedAdapterConfigService::WriteNameServerList(const QString& settingId,
                                                         const QStringList& servers)
{
    const ResultCode code = RunOne(*helper_, InterfaceOfSettingId(settingId),
                                   ApplyOperation::WriteNameServerList, servers);
    if (code != rc::Done)
        throw PlatformError("REG_MULTI_SZ Write Error (2)");
}

PrivilegedMachineIdentity::PrivilegedMachineIdentity(MachineIdentity& direct,
                                                     std::shared_ptr<const ApplyChannel> helper)
    : direct_(direct), helper_(std::move(helper))
{
}

bool PrivilegedMachineIdentity::SetComputerName(const QString& name)
{
    const std::int32_t renamed = RenameComputer(name);
    return renamed == 0 || renamed == static_cast<std::int32_t>(rc::DoneRestartNeeded);
}

std::int32_t PrivilegedMachineIdentity::RenameComputer(const QString& name)
{
    const ResultCode renamed = RunOne(*helper_, kLoopback, ApplyOperation::SetComputerName, {name});
    return renamed == rc::UnknownFailure ? kFailedWithoutCode : static_cast<std::int32_t>(renamed);
}

bool PrivilegedMachineIdentity::SetHostName(const QString& name)
{
    return RunOne(*helper_, kLoopback, ApplyOperation::SetHostName, {name}) == rc::Done;
}

std::int32_t PrivilegedMachineIdentity::JoinWorkgroup(const QString& name)
{
    return static_cast<std::int32_t>(
        RunOne(*helper_, kLoopback, ApplyOperation::JoinWorkgroup, {name}));
}

} // namespace quillon
