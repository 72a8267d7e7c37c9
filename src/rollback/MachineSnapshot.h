#pragma once

#include "groups/ProfileGroupTable.h"
#include "platform/AdapterState.h"
#include "platform/DesktopProxy.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quillon {

class AdapterConfig;
class Platform;

// Every group, in the order of the result rows.
std::vector<RestoredGroup> AllRestoredGroups();

// What an activation may change, as it stood before: one adapter's state as the platform has
// it (every address with its prefix, every default route with its metric, its DNS), the
// machine's WINS servers, name, workgroup, the user's default printer and proxy.
struct MachineSnapshot {
    QString settingId;
    AdapterState adapter;
    QString winsPrimary;
    QString winsSecondary;
    // Whole, not its NetBIOS form: a name of more labels or over 15 characters comes back uncut.
    QString hostName;
    QString workgroup;
    QString defaultPrinter;
    // The user's desktop proxy; none where the desktop keeps none.
    std::optional<ProxySettings> proxy;
    // The adapter's own groups (addresses, gateways, DNS servers and domain) come back through
    // its service's checkpoint; a restore from here leaves them alone.
    bool adapterCheckpointed = false;
    // The groups the activation changes: only these are put back and reported, so that what
    // others changed meanwhile in the rest stays.
    std::vector<RestoredGroup> groups = AllRestoredGroups();

    QJsonObject toJson() const;
    // nullopt when the object is not a snapshot (a field missing or of the wrong type). Reads
    // the earlier form too (addresses, masks, gateways and metrics as lists of texts).
    static std::optional<MachineSnapshot> fromJson(const QJsonObject& object);

    bool operator==(const MachineSnapshot&) const = default;
};

// The adapter with that identifier. Throws PlatformError when the service cannot be reached or
// the adapter is not there.
std::unique_ptr<AdapterConfig> FindAdapter(Platform& platform, const QString& settingId);

// Reads the state now. Throws PlatformError when the service cannot be reached or the adapter
// is not there.
MachineSnapshot TakeSnapshot(Platform& platform, const QString& settingId);
MachineSnapshot TakeSnapshot(Platform& platform, const AdapterConfig& adapter);

// Whether an adapter's checkpoint holds the group (the machine-wide ones and WINS it does not).
bool InAdapterCheckpoint(RestoredGroup group);

struct GroupRestore {
    RestoredGroup group;
    bool restored;
    // When not restored: what differs, "before …, now …".
    QString difference;
};

// Puts the snapshot's groups back: only those that differ now are changed, and exactly (what
// the activation added goes); then each is read back and compared as the platform means it.
// Throws PlatformError when the service cannot be reached.
std::vector<GroupRestore> RestoreSnapshot(Platform& platform, const MachineSnapshot& snapshot);

// The group's name in messages ("addresses", "DNS servers", ...), in English.
QString GroupName(RestoredGroup group);

} // namespace quillon
