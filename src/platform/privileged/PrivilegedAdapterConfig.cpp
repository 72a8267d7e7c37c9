#include "platform/privileged/PrivilegedAdapterConfig.h"

#include "platform/PlatformError.h"

namespace quillon {

namespace {

// A request always names an adapter; machine-wide steps name the loopback link, which every
// network namespace has.
const QString kLoopback = QStringLiteral("lo");

// Interleaves two lists of equal length, which the callers check beforehand: addresses a, b with
// masks m, n give a, m, b, n.
QStringList Paired(const QStringList& first, const QStringList& second)
{
    QStringList values;
    for (qsizetype i = 0; i < first.size(); ++i)
        values << first[i] << second[i];
    return values;
}

// The group of the activation's request a step belongs to; none for what only a restore puts
// (it is sent at once).
std::optional<AdapterGroup> GroupOf(ApplyOperation operation)
{
    switch (operation) {
    case ApplyOperation::EnableStatic:
    case ApplyOperation::EnableDHCP:
        return AdapterGroup::Addresses;
    case ApplyOperation::SetGateways:
        return AdapterGroup::Gateways;
    case ApplyOperation::PutIpv6:
        return AdapterGroup::Ipv6;
    case ApplyOperation::SetDNSServers:
    case ApplyOperation::UseAutomaticDNS:
        return AdapterGroup::DnsServers;
    case ApplyOperation::SetDNSDomain:
        return AdapterGroup::DnsDomain;
    case ApplyOperation::SetWINSServer:
    case ApplyOperation::WriteNameServerList:
        return AdapterGroup::WinsServers;
    case ApplyOperation::SetComputerName:
        return AdapterGroup::ComputerName;
    case ApplyOperation::JoinWorkgroup:
        return AdapterGroup::Workgroup;
    case ApplyOperation::SetHostName:
    case ApplyOperation::PutAddressing:
        return std::nullopt;
    }
    return std::nullopt;
}

ResultCode RunOne(const ApplyChannel& helper, const QString& adapter, ApplyOperation operation,
                  const QStringList& values)
{
    const std::vector<ResultCode> codes = helper.Run({adapter, {{operation, values}}});
    if (codes.size() != 1)
        throw PlatformError("quillon-apply-helper did not answer the step");
    return codes.front();
}

// Kept for the activation's request while one is gathered, else sent at once.
ResultCode RunOrGather(GatheredRequest* gathered, const ApplyChannel& helper,
                       const QString& adapter, ApplyOperation operation, const QStringList& values)
{
    const std::optional<AdapterGroup> group = GroupOf(operation);
    if (gathered && gathered->Gathering() && group)
        return gathered->Add(*group, {operation, values});
    return RunOne(helper, adapter, operation, values);
}

} // namespace

QString InterfaceOfSettingId(const QString& settingId)
{
    // Without both braces the text is taken as the interface name already.
    if (settingId.startsWith(u'{') && settingId.endsWith(u'}'))
        return settingId.mid(1, settingId.size() - 2);
    return settingId;
}

PrivilegedAdapterConfig::PrivilegedAdapterConfig(std::unique_ptr<AdapterConfig> direct,
                                                 std::shared_ptr<const ApplyChannel> helper,
                                                 std::shared_ptr<GatheredRequest> gathered)
    : direct_(std::move(direct)), helper_(std::move(helper)), gathered_(std::move(gathered))
{
}

PrivilegedAdapterConfig::~PrivilegedAdapterConfig()
{
    // An activation broken off before its commit leaves nothing kept for the next one.
    if (began_)
        gathered_->Drop();
}

void PrivilegedAdapterConfig::BeginChanges()
{
    if (!gathered_)
        return;
    gathered_->Begin(InterfaceOfSettingId(direct_->SettingID()));
    began_ = true;
}

std::vector<GroupResult> PrivilegedAdapterConfig::CommitChanges()
{
    if (!began_)
        return {};
    began_ = false;
    return gathered_->Commit();
}

ResultCode PrivilegedAdapterConfig::run(ApplyOperation operation, const QStringList& values) const
{
    return RunOrGather(began_ ? gathered_.get() : nullptr, *helper_,
                       InterfaceOfSettingId(direct_->SettingID()), operation, values);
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
    // Without metrics the position counts: two gateways get 1 and 2. With no gateways and no
    // metrics the step goes out without values, which the request allows for this operation.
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
    // An empty list is not the same as none: it goes out as "dns" without values, nullopt as
    // "dns-automatic".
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
    AdapterConfigService& direct, std::shared_ptr<const ApplyChannel> helper,
    std::shared_ptr<GatheredRequest> gathered)
    : direct_(direct), helper_(std::move(helper)), gathered_(std::move(gathered))
{
}

AdapterConfigList PrivilegedAdapterConfigService::Connect()
{
    AdapterConfigList wrapped;
    for (auto& config : direct_.Connect())
        wrapped.push_back(
            std::make_unique<PrivilegedAdapterConfig>(std::move(config), helper_, gathered_));
    return wrapped;
}

QString PrivilegedAdapterConfigService::ConnectionName(const QString& settingId) const
{
    return direct_.ConnectionName(settingId);
}

void PrivilegedAdapterConfigService::WriteNameServerList(const QString& settingId,
                                                         const QStringList& servers)
{
    const ResultCode code = RunOrGather(gathered_.get(), *helper_, InterfaceOfSettingId(settingId),
                                        ApplyOperation::WriteNameServerList, servers);
    if (code != rc::Done && code != rc::Gathered)
        throw PlatformError("REG_MULTI_SZ Write Error (2)");
}

PrivilegedMachineIdentity::PrivilegedMachineIdentity(MachineIdentity& direct,
                                                     std::shared_ptr<const ApplyChannel> helper,
                                                     std::shared_ptr<GatheredRequest> gathered)
    : direct_(direct), helper_(std::move(helper)), gathered_(std::move(gathered))
{
}

bool PrivilegedMachineIdentity::SetComputerName(const QString& name)
{
    const std::int32_t renamed = RenameComputer(name);
    return renamed == 0 || renamed == static_cast<std::int32_t>(rc::DoneRestartNeeded);
}

std::int32_t PrivilegedMachineIdentity::RenameComputer(const QString& name)
{
    const ResultCode renamed =
        RunOrGather(gathered_.get(), *helper_, kLoopback, ApplyOperation::SetComputerName, {name});
    return renamed == rc::UnknownFailure ? kFailedWithoutCode : static_cast<std::int32_t>(renamed);
}

bool PrivilegedMachineIdentity::SetHostName(const QString& name)
{
    return RunOne(*helper_, kLoopback, ApplyOperation::SetHostName, {name}) == rc::Done;
}

std::int32_t PrivilegedMachineIdentity::JoinWorkgroup(const QString& name)
{
    return static_cast<std::int32_t>(
        RunOrGather(gathered_.get(), *helper_, kLoopback, ApplyOperation::JoinWorkgroup, {name}));
}

} // namespace quillon
