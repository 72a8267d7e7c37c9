/*
 * Records the state of one adapter and the machine's settings, turns it into JSON and back, and
 * restores it later. A restore takes a fresh snapshot, changes what differs from the wanted one,
 * then takes another and compares the two group by group. The result codes of the individual
 * changes are not used; the comparison decides whether a group counts as restored. The list of
 * groups, the code that writes them and the code that compares them have to stay in step when a
 * group is added.
 */
#include "rollback/MachineSnapshot.h"

#include "platform/Platform.h"
#include "platform/PlatformError.h"

#include <QJsonArray>

namespace quillon {

namespace {

// DHCPEnabled gives text, not a bool; any other text, an empty one included, is taken as DHCP off.
const QString kTrue = QStringLiteral("True");

QJsonArray ToArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// One entry that is not a string rejects the whole list, so a damaged file cannot yield a
// shortened list of addresses. An empty array is valid and gives an empty list.
std::optional<QStringList> ToList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString())
            return std::nullopt;
        list << entry.toString();
    }
    return list;
}

// Defaults 1, 2, ... where a backend reports no metrics.
QStringList MetricsFor(const QStringList& gateways, const QStringList& metrics)
{
    // Metrics pair with gateways by position, so they are usable only when the counts agree. Two
    // gateways and no metrics give "1", "2"; no gateways and no metrics are equal in size and give
    // an empty list.
    if (metrics.size() == gateways.size())
        return metrics;
    QStringList numbered;
    for (qsizetype n = 1; n <= gateways.size(); ++n)
        numbered << QString::number(n);
    return numbered;
}

// Writes the groups that a checkpoint would otherwise cover. The mode comes first: a DHCP snapshot
// restores no addresses or gateways, because the lease supplies them.
void PutAdapterBack(AdapterConfig& adapter, const MachineSnapshot& wanted,
                    const MachineSnapshot& now)
{
    if (wanted.dhcp) {
        if (!now.dhcp)
            adapter.EnableDHCP();
    } else {
        // When the adapter is on DHCP now, the static values are written even if they equal the
        // leased ones, since the mode itself has to change. With no recorded addresses there is
        // nothing to enable, so the step is skipped.
        if (!wanted.addresses.isEmpty()
            && (now.dhcp || wanted.addresses != now.addresses || wanted.masks != now.masks))
            adapter.EnableStatic(wanted.addresses, wanted.masks);
        // Gateways are also written on leaving DHCP, and an empty wanted list is passed on too,
        // unlike an empty address list.
        if (now.dhcp || wanted.gateways != now.gateways || wanted.metrics != now.metrics)
            adapter.SetGateways(wanted.gateways, MetricsFor(wanted.gateways, wanted.metrics));
    }
    // Under DHCP the recorded servers are not written back: they may have come from the lease, and
    // setting them would make them fixed. Passing nullopt hands the choice back to DHCP.
    if (wanted.dnsServers != now.dnsServers)
        adapter.SetDNSServerSearchOrder(wanted.dhcp ? std::nullopt : wanted.dnsServers);
    if (wanted.dnsDomain != now.dnsDomain)
        adapter.SetDNSDomain(wanted.dnsDomain);
}

// Applies the differences between the two snapshots. A PlatformError part way leaves the changes
// made up to then in place.
void PutBack(Platform& platform, const MachineSnapshot& wanted, const MachineSnapshot& now)
{
    const auto adapter = FindAdapter(platform, wanted.settingId);
    if (!wanted.adapterCheckpointed)
        PutAdapterBack(*adapter, wanted, now);
    // Outside the checkpoint test above, because an adapter's checkpoint does not hold WINS. Both
    // servers go in one call, so a change in either one writes both.
    if (wanted.winsPrimary != now.winsPrimary || wanted.winsSecondary != now.winsSecondary)
        adapter->SetWINSServer(wanted.winsPrimary, wanted.winsSecondary);
    // An empty name means none was recorded, and it is not written. The same holds for the
    // workgroup and the printer below.
    if (wanted.hostName != now.hostName && !wanted.hostName.isEmpty())
        platform.identity().SetHostName(wanted.hostName);
    if (wanted.workgroup != now.workgroup && !wanted.workgroup.isEmpty())
        platform.identity().JoinWorkgroup(wanted.workgroup);
    if (wanted.defaultPrinter != now.defaultPrinter && !wanted.defaultPrinter.isEmpty()) {
        // MakeDefault needs the printer's full entry, while the snapshot holds just its name. If
        // no installed printer has that name nothing is changed, and the comparison afterwards
        // shows the group as not restored.
        for (const PrinterInfo& printer : platform.printers().InstalledPrinters())
            if (printer.name == wanted.defaultPrinter)
                platform.printers().MakeDefault(printer);
    }
}

// Compares one group, with a as the wanted state and b as the current one. The order matters for
// Dns, which looks at the DHCP flag of a alone.
bool Same(RestoredGroup group, const MachineSnapshot& a, const MachineSnapshot& b)
{
    switch (group) {
    case RestoredGroup::Addresses:
        return a.dhcp == b.dhcp && (a.dhcp || (a.addresses == b.addresses && a.masks == b.masks));
    case RestoredGroup::Gateways:
        return a.dhcp == b.dhcp && (a.dhcp || (a.gateways == b.gateways && a.metrics == b.metrics));
    case RestoredGroup::Dns:
        // Servers a DHCP lease brings may change at any renewal; handing DNS back to it is the
        // restore.
        return a.dhcp || a.dnsServers == b.dnsServers;
    case RestoredGroup::DnsDomain:
        return a.dnsDomain == b.dnsDomain;
    case RestoredGroup::Wins:
        return a.winsPrimary == b.winsPrimary && a.winsSecondary == b.winsSecondary;
    case RestoredGroup::ComputerName:
        return a.hostName == b.hostName;
    case RestoredGroup::Workgroup:
        return a.workgroup == b.workgroup;
    case RestoredGroup::Printer:
        return a.defaultPrinter == b.defaultPrinter;
    }
    return false;
}

// RestoreSnapshot checks and reports exactly these groups, in this order; an enumerator left out
// here would never appear in its result.
constexpr RestoredGroup kGroups[] = {RestoredGroup::Addresses, RestoredGroup::Gateways,
                                     RestoredGroup::Dns,       RestoredGroup::DnsDomain,
                                     RestoredGroup::Wins,      RestoredGroup::ComputerName,
                                     RestoredGroup::Workgroup, RestoredGroup::Printer};

} // namespace

QJsonObject MachineSnapshot::toJson() const
{
    QJsonObject object{{"settingId", settingId},          {"dhcp", dhcp},
                       {"addresses", ToArray(addresses)}, {"masks", ToArray(masks)},
                       {"gateways", ToArray(gateways)},   {"metrics", ToArray(metrics)},
                       {"dnsDomain", dnsDomain},          {"winsPrimary", winsPrimary},
                       {"winsSecondary", winsSecondary},  {"hostName", hostName},
                       {"workgroup", workgroup},          {"defaultPrinter", defaultPrinter}};
    // Null stands for "none reported" and an empty array for an empty list, so the two stay
    // distinct when the file is read again.
    object.insert("dnsServers", dnsServers ? QJsonValue(ToArray(*dnsServers)) : QJsonValue());
    object.insert("adapterCheckpointed", adapterCheckpointed);
    return object;
}

std::optional<MachineSnapshot> MachineSnapshot::fromJson(const QJsonObject& object)
{
    MachineSnapshot s;
    // The keys must match those written by toJson. A missing key gives an undefined value, which
    // is not a string, so it is refused just like a wrong type.
    for (const auto& [key, field] : {std::pair{"settingId", &s.settingId},
                                     {"dnsDomain", &s.dnsDomain},
                                     {"winsPrimary", &s.winsPrimary},
                                     {"winsSecondary", &s.winsSecondary},
                                     {"hostName", &s.hostName},
                                     {"workgroup", &s.workgroup},
                                     {"defaultPrinter", &s.defaultPrinter}}) {
        if (!object.value(key).isString())
            return std::nullopt;
        *field = object.value(key).toString();
    }
    for (const auto& [key, field] : {std::pair{"addresses", &s.addresses},
                                     {"masks", &s.masks},
                                     {"gateways", &s.gateways},
                                     {"metrics", &s.metrics}}) {
        const std::optional<QStringList> list = ToList(object.value(key));
        if (!list)
            return std::nullopt;
        *field = *list;
    }
    // Without an identifier the snapshot could not be tied to an adapter again, so an empty one is
    // refused even though it is a string.
    if (!object.value("dhcp").isBool() || s.settingId.isEmpty())
        return std::nullopt;
    s.dhcp = object.value("dhcp").toBool();
    const QJsonValue checkpointed = object.value("adapterCheckpointed");
    // This field may be absent, unlike the others. Undefined then becomes false below, which means
    // the restore handles the adapter's own groups itself.
    if (!checkpointed.isUndefined() && !checkpointed.isBool())
        return std::nullopt;
    s.adapterCheckpointed = checkpointed.toBool();
    const QJsonValue servers = object.value("dnsServers");
    // Null leaves dnsServers empty. A missing key is undefined and not null, so it goes to ToList
    // and is refused there.
    if (!servers.isNull()) {
        s.dnsServers = ToList(servers);
        if (!s.dnsServers)
            return std::nullopt;
    }
    return s;
}

std::unique_ptr<AdapterConfig> FindAdapter(Platform& platform, const QString& settingId)
{
    // Each call connects and lists the adapters afresh, so the one returned shows the present
    // state. It is moved out of the list, and the others are released with the list.
    for (auto& adapter : platform.adapters().Connect())
        if (adapter->SettingID() == settingId)
            return std::move(adapter);
    throw PlatformError(("the adapter " + settingId + " is not there any more").toStdString());
}

MachineSnapshot TakeSnapshot(Platform& platform, const QString& settingId)
{
    // The temporary adapter lives until the whole expression ends, long enough for the other
    // overload to read it.
    return TakeSnapshot(platform, *FindAdapter(platform, settingId));
}

// Reads the adapter's values from the object passed in, which may have been fetched earlier, and
// the machine-wide ones from the platform now. adapterCheckpointed keeps its default of false; it
// is no state that can be read, so the caller has to set it.
MachineSnapshot TakeSnapshot(Platform& platform, const AdapterConfig& adapter)
{
    MachineSnapshot s;
    s.settingId = adapter.SettingID();
    s.dhcp = adapter.DHCPEnabled() == kTrue;
    s.addresses = adapter.IPAddress().value_or(QStringList());
    s.masks = adapter.IPSubnet().value_or(QStringList());
    s.gateways = adapter.DefaultIPGateway().value_or(QStringList());
    s.metrics = adapter.GatewayCostMetric().value_or(QStringList());
    // Kept optional, unlike the lists above, so that "none reported" is not turned into an empty
    // list.
    s.dnsServers = adapter.DNSServerSearchOrder();
    s.dnsDomain = adapter.DNSDomain();
    s.winsPrimary = adapter.WINSPrimaryServer();
    s.winsSecondary = adapter.WINSSecondaryServer();
    s.hostName = platform.identity().HostName();
    s.workgroup = platform.identity().WorkgroupName();
    s.defaultPrinter = platform.printers().DefaultPrinter();
    return s;
}

std::vector<GroupRestore> RestoreSnapshot(Platform& platform, const MachineSnapshot& snapshot)
{
    PutBack(platform, snapshot, TakeSnapshot(platform, snapshot.settingId));
    // Reads through a newly fetched adapter, because the one used for the changes may still hold
    // the values from before them.
    const MachineSnapshot now = TakeSnapshot(platform, snapshot.settingId);
    std::vector<GroupRestore> groups;
    for (const RestoredGroup group : kGroups)
        groups.push_back({group, Same(group, snapshot, now)});
    return groups;
}

// The four groups here are the ones PutAdapterBack writes; both must change together, or a group
// would be restored twice or by nobody.
bool InAdapterCheckpoint(RestoredGroup group)
{
    switch (group) {
    case RestoredGroup::Addresses:
    case RestoredGroup::Gateways:
    case RestoredGroup::Dns:
    case RestoredGroup::DnsDomain:
        return true;
    default:
        return false;
    }
}

QString GroupName(RestoredGroup group)
{
    switch (group) {
    case RestoredGroup::Addresses:
        return QStringLiteral("addresses");
    case RestoredGroup::Gateways:
        return QStringLiteral("default gateways");
    case RestoredGroup::Dns:
        return QStringLiteral("DNS servers");
    case RestoredGroup::DnsDomain:
        return QStringLiteral("DNS domain");
    case RestoredGroup::Wins:
        return QStringLiteral("WINS servers");
    case RestoredGroup::ComputerName:
        return QStringLiteral("PC name");
    case RestoredGroup::Workgroup:
        return QStringLiteral("workgroup");
    case RestoredGroup::Printer:
        return QStringLiteral("default printer");
    }
    return QString();
}

} // namespace quillon
