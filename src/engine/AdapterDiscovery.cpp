/*
 * Lists the machine's network adapters and keeps a table of them in an ini file. A query filters
 * what the configuration service reports and reads each adapter's state. A refresh builds display
 * items from that and rewrites the table, while a restore builds its items from the table and asks
 * the service only for connection names. The remaining functions read the computer name, workgroup
 * and printers from the platform objects passed in.
 */
#include "engine/AdapterDiscovery.h"

#include "lang/LangText.h"
#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/Printers.h"
#include "settings/AdapterEntry.h"

namespace quillon {

namespace {

bool PassesFilters(const AdapterConfig& adapter)
{
    return IsNetworkAdapter(adapter) && adapter.IPEnabled();
}

// The configuration service reports "0.0.0.0" for an adapter without an address; one that
// reports no address list at all is taken alike, so that one odd adapter cannot make the whole
// query fail.
bool HasAddress(const AdapterState& state)
{
    // Only the first address decides. The empty check must come first, since front() on an empty
    // list is undefined.
    return !state.addresses.empty() && state.addresses.front().address != QLatin1String("0.0.0.0");
}

QString CaptionOf(const AdapterName& name)
{
    return name.caption.value_or(AdapterCaption(name.index, name.description));
}

DiscoveredAdapter Discovered(const AdapterConfig& adapter)
{
    DiscoveredAdapter discovered{{CaptionOf(adapter.Name()), adapter.MACAddress(),
                                  adapter.ServiceName(), adapter.SettingID()},
                                 adapter.ReadState()};
    AdapterState& state = discovered.state;
    // An adapter without an address stays in the list with its full entry; only the state is
    // emptied, including gateways and DNS servers that the service still reported for it.
    if (!HasAddress(state)) {
        state.addresses.clear();
        state.gateways.clear();
        state.dnsServers.reset();
    }
    return discovered;
}

} // namespace

QList<DiscoveredAdapter> QueryAdapters(AdapterConfigService& service)
{
    QList<DiscoveredAdapter> adapters;
    for (const std::unique_ptr<AdapterConfig>& adapter : service.Connect())
        if (PassesFilters(*adapter))
            adapters.append(Discovered(*adapter));
    return adapters;
}

QString AdapterListItem(const QString& connectionName, const QString& caption)
{
    // With the connection name "LAN" and the caption "[00000007] Adapter", the item reads "LAN
    // (Adapter)".
    return connectionName + QStringLiteral("  (") + CaptionWithoutIndex(caption) + QLatin1Char(')');
}

QStringList RefreshAdapterList(AdapterConfigService& service, IniFile& ini)
{
    QStringList items;
    QList<AdapterEntry> entries;
    for (const DiscoveredAdapter& adapter : QueryAdapters(service)) {
        items.append(AdapterListItem(service.ConnectionName(adapter.entry.settingId),
                                     adapter.entry.caption));
        entries.append(adapter.entry);
    }
    // Reached only after the whole query has succeeded, so a failed one leaves the old table in
    // place. A query that finds nothing writes an empty list; the text added below goes into the
    // returned items, not into the table.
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
