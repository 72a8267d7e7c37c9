#pragma once

#include "platform/AdapterCheckpoint.h"
#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

// The groups of an adapter's configuration that a backend may commit together; the WINS
// servers and the machine's names only where the whole activation is committed at once (the
// apply service).
enum class AdapterGroup {
    Addresses,
    Gateways,
    Ipv6,
    DnsServers,
    DnsDomain,
    WinsServers,
    ComputerName,
    Workgroup
};

// How the configuration service lists an adapter: its number and model, and the caption the
// service keeps of its own where it keeps one (the caller makes one of the number and the model
// where it is nullopt).
struct AdapterName {
    std::uint32_t index = 0;
    QString description;
    std::optional<QString> caption = std::nullopt;
};

struct GroupResult {
    AdapterGroup group;
    ResultCode code;
    QString why = {}; // the system's words for a failure, where it has any
};

// One adapter's configuration: who it is, its state typed, and the configuration service's
// methods. Text properties read "" when absent.
// Methods return the configuration service's unsigned result code; a failure to reach the
// service throws PlatformError.
class AdapterConfig {
public:
    virtual ~AdapterConfig() = default;

    // The adapter's network state kept by its service before a trial, rolled back by the service
    // after `rollbackSeconds` unless kept. nullptr when the service keeps none (the caller takes
    // a snapshot of its own); throws PlatformError when the service refuses one.
    virtual std::unique_ptr<AdapterCheckpoint> TakeCheckpoint(int rollbackSeconds)
    {
        (void)rollbackSeconds;
        return nullptr;
    }

    // From here to CommitChanges a backend that commits an activation's groups at once
    // (NetworkManager) only checks and keeps each change, answering rc::Gathered; the others
    // change at once as ever. Without it every call is committed by itself.
    virtual void BeginChanges() { }
    // Commits what was gathered, in one go, and gives each gathered group's outcome as read back
    // from the adapter afterwards, in the order of the activation's rows. Empty when nothing
    // was gathered.
    virtual std::vector<GroupResult> CommitChanges() { return {}; }

    virtual QString SettingID() const = 0;
    virtual QString MACAddress() const = 0;
    virtual QString ServiceName() const = 0;
    virtual AdapterName Name() const = 0;
    // Whether the adapter is the service's own placeholder rather than one of the machine's
    // adapters (the Windows service lists one).
    virtual bool IsServicePlaceholder() const { return false; }
    // Whether IP runs on the adapter (a link that is up), and whether a DHCP client manages it.
    virtual bool IPEnabled() const = 0;
    virtual bool DHCPEnabled() const = 0;
    virtual QString WINSPrimaryServer() const = 0;
    virtual QString WINSSecondaryServer() const = 0;
    // The adapter's state as the platform has it: every address with its prefix, every default
    // route with its metric, the DNS servers and domain.
    virtual AdapterState ReadState() const = 0;

    virtual ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) = 0;
    // With metrics: gateway n gets metric n. Without (nullopt): only an empty list is sent.
    virtual ResultCode SetGateways(const QStringList& gateways,
                                   const std::optional<QStringList>& metrics) = 0;
    virtual ResultCode EnableDHCP() = 0;
    // nullopt: servers omitted, DNS is obtained automatically again.
    virtual ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) = 0;
    virtual ResultCode SetDNSDomain(const QString& domain) = 0;
    virtual ResultCode SetWINSServer(const QString& primary, const QString& secondary) = 0;
    // Makes the adapter's addressing exactly `wanted`'s (a trial's restore): DHCP on or off, every
    // address (none included), every default route with its metric (0 included), nothing
    // else. By default through the methods above, which cannot express every state.
    virtual ResultCode PutAddressing(const AdapterState& wanted);
    // Makes the adapter's IPv6 `wanted`'s, its IPv4 left as it is. Automatic: it takes what the
    // network offers, and the addresses and routes given are not put. Manual: exactly the
    // addresses, default routes (metric 0: the system's own) and DNS servers given, nothing the
    // network offers. Off: IPv6 disabled on the adapter. Also a trial's restore, so a state
    // ReadState gave comes back as it was. rc::NotSupported where the platform sets no IPv6.
    virtual ResultCode PutIpv6(const Ipv6State& wanted)
    {
        (void)wanted;
        return rc::NotSupported;
    }
};

using AdapterConfigList = std::vector<std::unique_ptr<AdapterConfig>>;

// Whether the adapter is one of the machine's network adapters, as the program's adapter list
// and the apply helper both take them: it has a hardware address whose last three bytes are not
// all zero (which loopback and tunnels lack) and is not the service's own placeholder.
bool IsNetworkAdapter(const AdapterConfig& adapter);

// The configuration service: one connection per activation or listing.
class AdapterConfigService {
public:
    virtual ~AdapterConfigService() = default;
    // Every adapter configuration in the service's order; throws PlatformError when the
    // service cannot be reached (never an empty list in its place).
    virtual AdapterConfigList Connect() = 0;
    // The name the user knows the adapter's connection by, "[?]" when there is none.
    virtual QString ConnectionName(const QString& settingId) const = 0;
    // The whole NetBT name-server list beyond two entries. Throws PlatformError with
    // "REG_MULTI_SZ Write Error (1)" when the store cannot be opened, "(2)" when the write fails.
    virtual void WriteNameServerList(const QString& settingId, const QStringList& servers) = 0;
    // Removes what this program left in the configuration service (NetworkManager: its
    // connections, those of earlier versions among them); nothing where it keeps nothing.
    // Throws PlatformError when the service refuses or does not answer.
    virtual void RemoveOwnSettings() { }
};

} // namespace quillon
