#include "engine/AdapterDiscovery.h"

#include "lang/LangText.h"
#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/Printers.h"
#include "settings/AdapterEntry.h"


namespace quillon {

namespace {

// The caption starts with the service's bracketed index, "[00000002] ", which the list omits.
constexpr int kCaptionIndexLength = 11;

bool PassesFilters(const AdapterConfig& adapter)
{
    return IsNetworkAdapter(adapter) && adapter.IPEnabled() == QLatin1String("True");
}

QString Joined(const std::optional<QStringList>& list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

// An adapter that reports no address list at all is taken like one without an address,
// so that one odd adapter cannot make the whole query fail.
bool HasAddress(const std::optional<QStringList>& addresses)
{
    return addresses && !addresses->isEmpty() && addresses->first() != QLatin1String("0.0.0.0");
}

AdapterSnapshot Snapshot(const AdapterConfig& adapter)
{
    AdapterSnapshot s;
    s[SnapCaption] = adapter.Caption();
    s[SnapMAC] = adapter.MACAddress();
    s[SnapServiceName] = adapter.ServiceName();
    s[SnapSettingID] = adapter.SettingID();
    s[SnapDHCPEnabled] = adapter.DHCPEnabled();
    s[SnapDNSDomain] = adapter.DNSDomain();
    const std::optional<QStringList> addresses = adapter.IPAddress();
    if (HasAddress(addresses)) {
        s[SnapGateways] = Joined(adapter.DefaultIPGateway());
        s[SnapDNSServers] = Joined(adapter.DNSServerSearchOrder());
        s[SnapIPAddresses] = Joined(addresses);
        s[SnapSubnetMasks] = Joined(adapter.IPSubnet());
    }
    return s;
}

AdapterEntry EntryOf(const AdapterSnapshot& s)
{
    return {s[SnapCaption], s[SnapMAC], s[SnapServiceName], s[SnapSettingID]};
}

} // namespace

AdapterSnapshot StoredSnapshot(const AdapterEntry& entry)
{
    AdapterSnapshot s;
    s[SnapCaption] = entry.caption;
    s[SnapMAC] = entry.macAddress;
    s[SnapServiceName] = entry.serviceName;
    s[SnapSettingID] = entry.settingId;
    return s;
}

QList<AdapterSnapshot> QueryAdapters(AdapterConfigService& service)
{
    QList<AdapterSnapshot> snapshots;
    for (const std::unique_ptr<AdapterConfig>& adapter : service.Connect())
        if (PassesFilters(*adapter))
            snapshots.append(Snapshot(*adapter));
    return snapshots;
}

QString AdapterListItem(const QString& connectionName, const QString& caption)
{
    return connectionName + QStringLiteral("  (") + caption.mid(kCaptionIndexLength)
        + QLatin1Char(')');
}

QStringList RefreshAdapterList(AdapterConfigService& service, IniFile& ini)
{
    const QList<AdapterSnapshot> snapshots = QueryAdapters(service);
    QStringList items;
    QList<AdapterEntry> entries;
    for (const AdapterSnapshot& s : snapshots) {
        items.append(AdapterListItem(service.ConnectionName(s[SnapSettingID]), s[SnapCaption]));
        entries.append(EntryOf(s));
    }
    WriteAdapterTable(ini, entries);
    if (items.isEmpty())
        items.append(LangText(Text::NoAdapterFound));
    return items;
}

QStringList RestoreAdapterList(const AdapterConfigService& service, const IniFile& ini)
{
    QStringList items;
    for (const AdapterEntry& entry : ReadAdapterTable(ini))
        items.append(AdapterListItem(service.ConnectionName(entry.settingId), entry.caption));
    return items;
}

QString CurrentComputerName(const MachineIdentity& identity)
{
    return identity.ComputerName();
}

QString CurrentWorkgroupName(const MachineIdentity& identity)
{
    return identity.WorkgroupName();
}

QString CurrentDefaultPrinter(const Printers& printers)
{
    // Only a printer the list holds counts as the default; a stale default name reads as none.
    const QString name = printers.DefaultPrinter();
    return InstalledPrinters(printers).contains(name) ? name : QString();
}

QStringList InstalledPrinters(const Printers& printers)
{
    QStringList names;
    for (const PrinterInfo& printer : printers.InstalledPrinters())
        names.append(printer.name);
    return names;
}

} // namespace quillon
