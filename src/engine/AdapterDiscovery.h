#pragma once

#include "platform/AdapterState.h"
#include "settings/AdapterEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillon {

class AdapterConfigService;
class IniFile;
class MachineIdentity;
class Printers;

// An adapter as the program lists it: what the stored table remembers of it, and its state now
// (addresses, gateways and DNS servers empty when it has no address).
struct DiscoveredAdapter {
    AdapterEntry entry;
    AdapterState state;
};

// Adapters that pass the four filters, in the service's order. Throws PlatformError when the
// service cannot be reached; never a partial list.
QList<DiscoveredAdapter> QueryAdapters(AdapterConfigService& service);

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
