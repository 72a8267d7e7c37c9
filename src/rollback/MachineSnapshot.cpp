/*
 * Captures one adapter's settings with the machine's names, default printer and proxy, carries
 * them to and from JSON, and puts them back group by group. A restore reads the present state,
 * writes the listed groups that differ, then reads the state again and reports for each listed
 * group what still differs. That second reading, not the outcome of the setters, decides whether a
 * group counts as restored. Parsing is strict: one bad field refuses the whole object, so a
 * damaged file never yields a half-filled snapshot.
 */
#include "rollback/MachineSnapshot.h"

#include "platform/Ipv6Comparison.h"
#include "platform/Ipv6ModeNames.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "platform/ProxyJson.h"
#include "platform/ProxyServerList.h"

#include <QJsonArray>

#include <algorithm>

namespace quillon {

namespace {

// The form of the file; the earlier one has no number and keeps WMI's texts.
constexpr int kFormat = 2;

// This order is the one AllRestoredGroups hands out. GroupsFromJson also looks keys up here, so a
// group left out of the table could be written to a file but would be refused when read.
constexpr RestoredGroup kGroups[] = {RestoredGroup::Addresses,    RestoredGroup::Gateways,
                                     RestoredGroup::Ipv6,         RestoredGroup::Dns,
                                     RestoredGroup::DnsDomain,    RestoredGroup::Wins,
                                     RestoredGroup::ComputerName, RestoredGroup::Workgroup,
                                     RestoredGroup::Printer,      RestoredGroup::Proxy};

// The groups' names in the file.
QString GroupKey(RestoredGroup group)
{
    // The key is part of the file's form: after a change to it, files written before are refused
    // as naming an unknown group.
    return QLatin1String(GroupRowOf(group).restoredKey);
}

// All or nothing: one entry that is not a text refuses the list. A missing key arrives as an
// undefined value and gives nullopt, while [] gives an empty list.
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

// True for whole numbers from 0 to highest. toInteger gives 0 for a fraction, so 24.5 is compared
// with 0 and refused. The readers call this before they cast, which keeps the casts within range.
bool IsCount(const QJsonValue& value, double highest)
{
    return value.isDouble() && value.toDouble() >= 0 && value.toDouble() <= highest
        && value.toDouble() == static_cast<double>(value.toInteger());
}

// The metric is widened to 64 bits, so that a large unsigned value such as 4294967295 is written
// as itself and not as a negative number.
QJsonArray GatewaysToJson(const std::vector<IpGateway>& list)
{
    QJsonArray gateways;
    for (const IpGateway& g : list)
        gateways.append(QJsonObject{{"address", g.address},
                                    {"metric", static_cast<qint64>(g.metric)},
                                    {"origin", g.origin}});
    return gateways;
}

std::optional<std::vector<IpGateway>> GatewaysFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<IpGateway> gateways;
    for (const QJsonValue& entry : value.toArray()) {
        // An entry that is not an object turns into an empty one here and then fails the address
        // check.
        const QJsonObject g = entry.toObject();
        // The metric's limit is the highest 32-bit unsigned value: 4294967296 would otherwise
        // become 0 in the cast below.
        if (!g.value("address").isString() || !IsCount(g.value("metric"), 4294967295.0)
            || !IsCount(g.value("origin"), 255))
            return std::nullopt;
        gateways.push_back({g.value("address").toString(),
                            static_cast<std::uint32_t>(g.value("metric").toInteger()),
                            static_cast<int>(g.value("origin").toInteger())});
    }
    return gateways;
}

// Holds only the mode, addresses and gateways; toJson writes the DNS servers and domain beside
// this object. The broadcast key is left out when there is none, which Ipv4FromJson reads back as
// nullopt.
QJsonObject Ipv4ToJson(const AdapterState& ipv4)
{
    QJsonArray addresses;
    for (const IpAddress& a : ipv4.addresses) {
        QJsonObject address{{"address", a.address}, {"prefixLength", a.prefixLength}};
        if (a.broadcast)
            address.insert("broadcast", *a.broadcast);
        addresses.append(address);
    }
    return {
        {"dhcp", ipv4.dhcp}, {"addresses", addresses}, {"gateways", GatewaysToJson(ipv4.gateways)}};
}

// Fills only dhcp, addresses and gateways; the other members keep their defaults, and the caller
// must not take them over.
std::optional<AdapterState> Ipv4FromJson(const QJsonObject& object)
{
    const auto gateways = GatewaysFromJson(object.value("gateways"));
    if (!object.value("dhcp").isBool() || !object.value("addresses").isArray() || !gateways)
        return std::nullopt;
    AdapterState ipv4;
    ipv4.gateways = *gateways;
    ipv4.dhcp = object.value("dhcp").toBool();
    for (const QJsonValue& entry : object.value("addresses").toArray()) {
        const QJsonObject a = entry.toObject();
        const QJsonValue broadcast = a.value("broadcast");
        // A broadcast may be absent or a text; an explicit null is neither and refuses the object,
        // since toJson does not write one.
        if (!a.value("address").isString() || !IsCount(a.value("prefixLength"), 32)
            || !(broadcast.isUndefined() || broadcast.isString()))
            return std::nullopt;
        ipv4.addresses.push_back(
            {a.value("address").toString(), static_cast<int>(a.value("prefixLength").toInteger()),
             broadcast.isString() ? std::optional<QString>(broadcast.toString()) : std::nullopt});
    }
    return ipv4;
}

// Broadcast and address family are not written, as Ipv6FromJson sets both itself.
QJsonObject Ipv6ToJson(const Ipv6State& ipv6)
{
    QJsonArray addresses;
    for (const IpAddress& a : ipv6.addresses)
        addresses.append(QJsonObject{{"address", a.address}, {"prefixLength", a.prefixLength}});
    return {{"mode", Ipv6ModeName(ipv6.mode)},
            {"addresses", addresses},
            {"gateways", GatewaysToJson(ipv6.gateways)},
            {"dnsServers", QJsonArray::fromStringList(ipv6.dnsServers)}};
}

std::optional<Ipv6State> Ipv6FromJson(const QJsonObject& object)
{
    const std::optional<Ipv6Mode> mode = Ipv6ModeOfName(object.value("mode").toString());
    const std::optional<QStringList> servers = ToList(object.value("dnsServers"));
    const auto gateways = GatewaysFromJson(object.value("gateways"));
    if (!mode || !servers || !object.value("addresses").isArray() || !gateways)
        return std::nullopt;
    Ipv6State ipv6{*mode, {}, *gateways, *servers};
    for (const QJsonValue& entry : object.value("addresses").toArray()) {
        const QJsonObject a = entry.toObject();
        if (!a.value("address").isString() || !IsCount(a.value("prefixLength"), 128))
            return std::nullopt;
        // The family is named here, whereas the IPv4 readers leave it at its default.
        ipv6.addresses.push_back({a.value("address").toString(),
                                  static_cast<int>(a.value("prefixLength").toInteger()),
                                  std::nullopt, AddressFamily::Ipv6});
    }
    return ipv6;
}

// The earlier form: WMI's texts, metrics numbered 1, 2, ... where there were none.
std::optional<AdapterState> EarlierIpv4FromJson(const QJsonObject& object)
{
    const auto addresses = ToList(object.value("addresses"));
    const auto masks = ToList(object.value("masks"));
    const auto gateways = ToList(object.value("gateways"));
    const auto metrics = ToList(object.value("metrics"));
    if (!addresses || !masks || !gateways || !metrics || !object.value("dhcp").isBool())
        return std::nullopt;
    AdapterState ipv4;
    ipv4.dhcp = object.value("dhcp").toBool();
    for (qsizetype i = 0; i < addresses->size(); ++i) {
        // With fewer masks than addresses, value(i) gives an empty text instead of reading past
        // the end. An address whose mask yields no prefix refuses the whole object.
        const std::optional<int> prefix = PrefixOfMask(masks->value(i));
        if (!prefix)
            return std::nullopt;
        ipv4.addresses.push_back({(*addresses)[i], *prefix});
    }
    for (qsizetype i = 0; i < gateways->size(); ++i) {
        bool number = false;
        // Metrics count only when there is one for each gateway, as otherwise they could not be
        // matched up. Two gateways with metrics "10" and "x" get 10 and 2; with the single metric
        // "10" they get 1 and 2.
        const uint metric = metrics->size() == gateways->size() ? (*metrics)[i].toUInt(&number) : 0;
        ipv4.gateways.push_back(
            {(*gateways)[i], number ? metric : static_cast<std::uint32_t>(i + 1), 0});
    }
    return ipv4;
}

std::optional<std::vector<RestoredGroup>> GroupsFromJson(const QJsonValue& value)
{
    // The earlier form restored every group.
    if (value.isUndefined())
        return AllRestoredGroups();
    // Groups keep the file's order, which becomes the order of the restore's result. An unknown
    // key refuses the file instead of silently dropping a group that was to be restored; an empty
    // list is valid and restores nothing.
    const std::optional<QStringList> keys = ToList(value);
    if (!keys)
        return std::nullopt;
    std::vector<RestoredGroup> groups;
    for (const QString& key : *keys) {
        const auto* found = std::find_if(std::begin(kGroups), std::end(kGroups),
                                         [&](RestoredGroup g) { return GroupKey(g) == key; });
        if (found == std::end(kGroups))
            return std::nullopt;
        groups.push_back(*found);
    }
    return groups;
}

bool Includes(const MachineSnapshot& snapshot, RestoredGroup group)
{
    return std::find(snapshot.groups.begin(), snapshot.groups.end(), group)
        != snapshot.groups.end();
}

// Both sides of a comparison pass through NormalIpv4, so it is not the raw texts that are
// compared. nullopt becomes an empty list.
QStringList NormalServers(const std::optional<QStringList>& servers)
{
    QStringList normal;
    for (const QString& server : servers.value_or(QStringList()))
        normal << NormalIpv4(server);
    return normal;
}

// The servers in order: the first is asked first. None reported and an empty list are one.
bool SameServers(const std::optional<QStringList>& a, const std::optional<QStringList>& b)
{
    return NormalServers(a) == NormalServers(b);
}

QString ServersText(const std::optional<QStringList>& servers)
{
    return servers && !servers->isEmpty() ? servers->join(QStringLiteral(", "))
                                          : QStringLiteral("none");
}

// The quotes keep an empty value visible in a message: before "", now "x".
QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void PutAdapterBack(AdapterConfig& adapter, const MachineSnapshot& wanted,
                    const MachineSnapshot& now)
{
    // PutAddressing writes addresses and gateways in one call, so either group brings in both.
    // With only Gateways listed, a changed address is enough to trigger the write, and the kept
    // addresses are written too.
    const bool ipv4 =
        Includes(wanted, RestoredGroup::Addresses) || Includes(wanted, RestoredGroup::Gateways);
    if (ipv4
        && (!SameAddresses(wanted.adapter, now.adapter)
            || !SameGateways(wanted.adapter, now.adapter)))
        adapter.PutAddressing(wanted.adapter);
    // For a DHCP adapter nullopt is passed even when servers were kept, which hands DNS back to
    // the lease instead of fixing those servers as static ones.
    if (Includes(wanted, RestoredGroup::Dns)
        && !SameServers(wanted.adapter.dnsServers, now.adapter.dnsServers))
        adapter.SetDNSServerSearchOrder(wanted.adapter.dhcp ? std::nullopt
                                                            : wanted.adapter.dnsServers);
    if (Includes(wanted, RestoredGroup::DnsDomain)
        && wanted.adapter.dnsDomain != now.adapter.dnsDomain)
        adapter.SetDNSDomain(wanted.adapter.dnsDomain);
    // A backend that does not read IPv6 kept none, and set none.
    if (Includes(wanted, RestoredGroup::Ipv6) && wanted.adapter.ipv6
        && !(now.adapter.ipv6 && SameIpv6(*wanted.adapter.ipv6, *now.adapter.ipv6)))
        adapter.PutIpv6(*wanted.adapter.ipv6);
}

void PutBack(Platform& platform, const MachineSnapshot& wanted, const MachineSnapshot& now)
{
    const auto adapter = FindAdapter(platform, wanted.settingId);
    // The checkpoint covers only what PutAdapterBack handles. WINS and the machine-wide groups are
    // not in it and are put back below in either case.
    if (!wanted.adapterCheckpointed)
        PutAdapterBack(*adapter, wanted, now);
    // Both servers go out in one call, so a difference in one of them rewrites the pair.
    if (Includes(wanted, RestoredGroup::Wins)
        && (wanted.winsPrimary != now.winsPrimary || wanted.winsSecondary != now.winsSecondary))
        adapter->SetWINSServer(wanted.winsPrimary, wanted.winsSecondary);
    // An empty kept name gives nothing to set, so the call is skipped; the workgroup and the
    // printer follow the same rule.
    if (Includes(wanted, RestoredGroup::ComputerName) && wanted.hostName != now.hostName
        && !wanted.hostName.isEmpty())
        platform.identity().SetHostName(wanted.hostName);
    if (Includes(wanted, RestoredGroup::Workgroup) && wanted.workgroup != now.workgroup
        && !wanted.workgroup.isEmpty())
        platform.identity().JoinWorkgroup(wanted.workgroup);
    if (Includes(wanted, RestoredGroup::Printer) && wanted.defaultPrinter != now.defaultPrinter
        && !wanted.defaultPrinter.isEmpty()) {
        // MakeDefault needs the printer's full entry, so the kept name is looked up among the
        // installed ones. If that printer has been removed meanwhile, nothing is called and the
        // second reading reports the difference.
        for (const PrinterInfo& printer : platform.printers().InstalledPrinters())
            if (printer.name == wanted.defaultPrinter)
                platform.printers().MakeDefault(printer);
    }
    // Null where the platform offers no desktop proxy, hence the test before Apply. The kept proxy
    // is optional as well and is dereferenced only after its own test.
    DesktopProxy* desktop = platform.desktopProxy();
    if (Includes(wanted, RestoredGroup::Proxy) && wanted.proxy && wanted.proxy != now.proxy
        && desktop != nullptr)
        desktop->Apply(*wanted.proxy);
}

QString DescribeProxy(const std::optional<ProxySettings>& proxy)
{
    if (!proxy)
        return QStringLiteral("none kept");
    switch (proxy->mode) {
    case ProxyMode::None:
        return QStringLiteral("no proxy");
    case ProxyMode::Automatic:
        return proxy->autoConfigUrl.isEmpty() ? QStringLiteral("discovery")
                                              : Quoted(proxy->autoConfigUrl);
    // Manual leaves the switch for the text below, which names the servers and the hosts reached
    // directly.
    case ProxyMode::Manual:
        break;
    }
    return Quoted(ProxyServerList(*proxy)) + QStringLiteral(" except ")
        + Quoted(proxy->directHosts.join(QLatin1Char(';')));
}

// What differs in the group between the state wanted and the one read back; empty when
// nothing does.
QString Difference(RestoredGroup group, const MachineSnapshot& wanted, const MachineSnapshot& now)
{
    // Both texts are filled in by one arg call. Chained calls would scan the first text again, and
    // a "%2" inside a printer or host name would be replaced by the second.
    const auto differs = [](const QString& before, const QString& after) {
        return QStringLiteral("before %1, now %2").arg(before, after);
    };
    switch (group) {
    case RestoredGroup::Addresses:
        return SameAddresses(wanted.adapter, now.adapter)
            ? QString()
            : differs(DescribeAddresses(wanted.adapter), DescribeAddresses(now.adapter));
    case RestoredGroup::Gateways:
        return SameGateways(wanted.adapter, now.adapter)
            ? QString()
            : differs(DescribeGateways(wanted.adapter), DescribeGateways(now.adapter));
    case RestoredGroup::Ipv6: {
        const std::optional<Ipv6State>& before = wanted.adapter.ipv6;
        const std::optional<Ipv6State>& after = now.adapter.ipv6;
        // A snapshot without IPv6 has nothing to put back and counts as restored. One that has it,
        // when IPv6 cannot be read now, is reported as "not read".
        if (!before || (after && SameIpv6(*before, *after)))
            return QString();
        return differs(DescribeIpv6(*before),
                       after ? DescribeIpv6(*after) : QStringLiteral("not read"));
    }
    case RestoredGroup::Dns:
        // Servers a DHCP lease brings may change at any renewal; handing DNS back to it is the
        // restore.
        return wanted.adapter.dhcp || SameServers(wanted.adapter.dnsServers, now.adapter.dnsServers)
            ? QString()
            : differs(ServersText(wanted.adapter.dnsServers), ServersText(now.adapter.dnsServers));
    case RestoredGroup::DnsDomain:
        return wanted.adapter.dnsDomain == now.adapter.dnsDomain
            ? QString()
            : differs(Quoted(wanted.adapter.dnsDomain), Quoted(now.adapter.dnsDomain));
    case RestoredGroup::Wins:
        return wanted.winsPrimary == now.winsPrimary && wanted.winsSecondary == now.winsSecondary
            ? QString()
            : differs(Quoted(wanted.winsPrimary + QLatin1Char(' ') + wanted.winsSecondary),
                      Quoted(now.winsPrimary + QLatin1Char(' ') + now.winsSecondary));
    case RestoredGroup::ComputerName:
        return wanted.hostName == now.hostName
            ? QString()
            : differs(Quoted(wanted.hostName), Quoted(now.hostName));
    case RestoredGroup::Workgroup:
        return wanted.workgroup == now.workgroup
            ? QString()
            : differs(Quoted(wanted.workgroup), Quoted(now.workgroup));
    case RestoredGroup::Printer:
        return wanted.defaultPrinter == now.defaultPrinter
            ? QString()
            : differs(Quoted(wanted.defaultPrinter), Quoted(now.defaultPrinter));
    case RestoredGroup::Proxy:
        // A desktop that kept no proxy before has none to put back.
        return !wanted.proxy || wanted.proxy == now.proxy
            ? QString()
            : differs(DescribeProxy(wanted.proxy), DescribeProxy(now.proxy));
    }
    // Reached only by a value that has no case above, since each case returns.
    return QString();
}

} // namespace

std::vector<RestoredGroup> AllRestoredGroups()
{
    return {std::begin(kGroups), std::end(kGroups)};
}

QJsonObject MachineSnapshot::toJson() const
{
    QJsonArray groupKeys;
    for (const RestoredGroup group : groups)
        groupKeys.append(GroupKey(group));
    QJsonObject object{{"format", kFormat},
                       {"settingId", settingId},
                       {"ipv4", Ipv4ToJson(adapter)},
                       {"dnsDomain", adapter.dnsDomain},
                       {"winsPrimary", winsPrimary},
                       {"winsSecondary", winsSecondary},
                       {"hostName", hostName},
                       {"workgroup", workgroup},
                       {"defaultPrinter", defaultPrinter},
                       {"groups", groupKeys}};
    // Three states are kept apart: null when no servers were reported, [] for an empty list,
    // otherwise the list. Proxy and IPv6 are handled differently: their keys are left out when
    // there is nothing to keep.
    object.insert("dnsServers",
                  adapter.dnsServers ? QJsonValue(QJsonArray::fromStringList(*adapter.dnsServers))
                                     : QJsonValue());
    object.insert("adapterCheckpointed", adapterCheckpointed);
    if (proxy)
        object.insert("proxy", ProxyToJson(*proxy));
    if (adapter.ipv6)
        object.insert("ipv6", Ipv6ToJson(*adapter.ipv6));
    return object;
}

std::optional<MachineSnapshot> MachineSnapshot::fromJson(const QJsonObject& object)
{
    MachineSnapshot s;
    // These texts stand at the top level in both forms of the file, so they are read before the
    // form is known. The first entry names std::pair so that the list's type can be deduced; the
    // pointers lead into s, so the loop fills it directly.
    for (const auto& [key, field] : {std::pair{"settingId", &s.settingId},
                                     {"dnsDomain", &s.adapter.dnsDomain},
                                     {"winsPrimary", &s.winsPrimary},
                                     {"winsSecondary", &s.winsSecondary},
                                     {"hostName", &s.hostName},
                                     {"workgroup", &s.workgroup},
                                     {"defaultPrinter", &s.defaultPrinter}}) {
        if (!object.value(key).isString())
            return std::nullopt;
        *field = object.value(key).toString();
    }
    const QJsonValue format = object.value("format");
    // No format means the earlier form. A later number is refused, and so is the text "2", for
    // which toInt gives 0.
    if (!format.isUndefined() && format.toInt() != kFormat)
        return std::nullopt;
    // The earlier form has the addressing at the top level, this one under "ipv4". If that object
    // is missing, an empty one is parsed and refused for want of its fields.
    const std::optional<AdapterState> ipv4 = format.isUndefined()
        ? EarlierIpv4FromJson(object)
        : Ipv4FromJson(object.value("ipv4").toObject());
    const auto groups = GroupsFromJson(object.value("groups"));
    // Without a setting id no adapter could be found to restore, so such a snapshot is refused.
    if (!ipv4 || !groups || s.settingId.isEmpty())
        return std::nullopt;
    // Copied member by member: assigning the whole state would wipe the DNS domain already read
    // into s.adapter.
    s.adapter.dhcp = ipv4->dhcp;
    s.adapter.addresses = ipv4->addresses;
    s.adapter.gateways = ipv4->gateways;
    s.groups = *groups;
    const QJsonValue checkpointed = object.value("adapterCheckpointed");
    if (!checkpointed.isUndefined() && !checkpointed.isBool())
        return std::nullopt;
    // A missing flag gives false, so the adapter's groups are then put back from the snapshot.
    s.adapterCheckpointed = checkpointed.toBool();
    const QJsonValue proxy = object.value("proxy");
    // Only a missing key means that no proxy was kept; one that is there but cannot be read
    // refuses the file.
    if (!proxy.isUndefined()) {
        s.proxy = ProxyFromJson(proxy.toObject());
        if (!s.proxy)
            return std::nullopt;
    }
    // A file of a version or a backend without IPv6 has none.
    const QJsonValue ipv6 = object.value("ipv6");
    if (!ipv6.isUndefined()) {
        s.adapter.ipv6 = Ipv6FromJson(ipv6.toObject());
        if (!s.adapter.ipv6)
            return std::nullopt;
    }
    const QJsonValue servers = object.value("dnsServers");
    // null leaves the servers unreported. A missing key is undefined, not null, so it goes to
    // ToList and refuses the file.
    if (!servers.isNull()) {
        s.adapter.dnsServers = ToList(servers);
        if (!s.adapter.dnsServers)
            return std::nullopt;
    }
    return s;
}

std::unique_ptr<AdapterConfig> FindAdapter(Platform& platform, const QString& settingId)
{
    // The match is exact, including case. The pointer is moved out of the list, which is destroyed
    // with the remaining adapters on return, so the caller owns the one it gets.
    for (auto& adapter : platform.adapters().Connect())
        if (adapter->SettingID() == settingId)
            return std::move(adapter);
    throw PlatformError(("the adapter " + settingId + " is not there any more").toStdString());
}

MachineSnapshot TakeSnapshot(Platform& platform, const QString& settingId)
{
    // Looks the adapter up anew, because an adapter object may hold its properties as they were
    // when it was enumerated. RestoreSnapshot depends on this to see its own changes.
    return TakeSnapshot(platform, *FindAdapter(platform, settingId));
}

MachineSnapshot TakeSnapshot(Platform& platform, const AdapterConfig& adapter)
{
    // adapterCheckpointed stays false and groups stays at all of them; a caller that needs
    // otherwise sets them on the result.
    MachineSnapshot s;
    s.settingId = adapter.SettingID();
    s.adapter = adapter.ReadState();
    s.winsPrimary = adapter.WINSPrimaryServer();
    s.winsSecondary = adapter.WINSSecondaryServer();
    s.hostName = platform.identity().HostName();
    s.workgroup = platform.identity().WorkgroupName();
    s.defaultPrinter = platform.printers().DefaultPrinter();
    // The proxy stays empty where there is no desktop proxy or it is not available, and a restore
    // then leaves the proxy alone.
    if (DesktopProxy* desktop = platform.desktopProxy(); desktop != nullptr && desktop->Available())
        s.proxy = desktop->Read();
    return s;
}

std::vector<GroupRestore> RestoreSnapshot(Platform& platform, const MachineSnapshot& snapshot)
{
    {
        // A restore is one authorization of its own, where the system asks for one.
        const std::unique_ptr<ChangeSession> session = platform.OpenChangeSession();
        // The comparison state is read right before the writing, so that only what differs at this
        // moment is touched.
        PutBack(platform, snapshot, TakeSnapshot(platform, snapshot.settingId));
    }
    // The inner block has destroyed the session by now, so this reading shows the state after its
    // end.
    const MachineSnapshot now = TakeSnapshot(platform, snapshot.settingId);
    std::vector<GroupRestore> groups;
    // Groups left to the adapter's checkpoint are compared here too, although PutBack wrote none
    // of them.
    for (const RestoredGroup group : snapshot.groups) {
        const QString difference = Difference(group, snapshot, now);
        groups.push_back({group, difference.isEmpty(), difference});
    }
    return groups;
}

bool InAdapterCheckpoint(RestoredGroup group)
{
    // PutBack goes by the snapshot's flag and does not ask this, so the table's column has to
    // agree with the groups that PutAdapterBack handles.
    return GroupRowOf(group).inAdapterCheckpoint;
}

QString GroupName(RestoredGroup group)
{
    return QLatin1String(GroupRowOf(group).restoredName);
}

} // namespace quillon
