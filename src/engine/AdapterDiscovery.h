#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace quillon {

class AdapterConfigService;
class IniFile;
class MachineIdentity;
class Printers;

constexpr int kSnapshotFields = 10;
// caption, hardware address, service name, setting identifier, DHCP state, DNS domain,
// gateways, DNS servers, IP addresses, subnet masks (lists joined with ",").
using AdapterSnapshot = std::array<QString, kSnapshotFields>;

enum SnapshotField {
    SnapCaption = 0,
    SnapMAC,
    SnapServiceName,
    SnapSettingID,
    SnapDHCPEnabled,
    SnapDNSDomain,
    SnapGateways,
    SnapDNSServers,
    SnapIPAddresses,
    SnapSubnetMasks
};

// Adapters that pass the four filters, in the service's order. Throws PlatformError when the
// service cannot be reached; never a partial list.
QList<AdapterSnapshot> QueryAdapters(AdapterConfigService& service);

struct AdapterEntry;

// An adapter as the stored table remembers it: the first four fields, the rest empty.
AdapterSnapshot StoredSnapshot(const AdapterEntry& entry);

// connection name + "  (" + caption from its 12th character + ")".
QString AdapterListItem(const QString& connectionName, const QString& caption);

// Queries, rewrites the stored adapter table, and returns the adapter list's items (text 214
// alone when nothing was found). On a query failure it throws and changes nothing.
QStringList RefreshAdapterList(AdapterConfigService& service, IniFile& ini);
// The adapter list's items from the stored table, without querying.
QStringList RestoreAdapterList(const AdapterConfigService& service, const IniFile& ini);

QString CurrentComputerName(const MachineIdentity& identity);
QString CurrentWorkgroupName(const MachineIdentity& identity);
QString CurrentDefaultPrinter(const Printers& printers);
QStringList InstalledPrinters(const Printers& printers);

} // namespace quillon
