#pragma once

#include "platform/linux/NetlinkState.h"

#include "platform/networkmanager/LibNm.h"
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

// The NetworkManager connection that stands for one profile on one adapter, as it is being
// changed: "Quillon: <profile name>", bound to the interface, stored by NetworkManager. Its
// IPv4 settings follow the adapter methods; the values given here are already valid.
class ProfileConnection {
public:
    // A copy of the stored connection, to be changed and stored again.
    explicit ProfileConnection(NMRemoteConnection* stored);
    // A new Ethernet connection whose IPv4 settings are those of the connection the adapter has
    // up (`up`, may be nullptr: then NetworkManager's defaults, DHCP and automatic DNS), so that
    // the groups a profile leaves out stay as they are.
    ProfileConnection(const QString& id, const QString& interfaceName, NMConnection* up);
    ~ProfileConnection();
    ProfileConnection(const ProfileConnection&) = delete;
    ProfileConnection& operator=(const ProfileConnection&) = delete;

    static QString idFor(const QString& profileName);

    NMConnection* connection() const { return connection_; }
    // Whether the settings differ from those last stored (or read from the store).
    bool changedSinceStored() const;
    // ipv4.method: "manual" or "auto".
    QString method() const;
    void markStored();

    // ipv4.method manual with exactly these addresses.
    void setStaticAddresses(const std::vector<AddressRecord>& addresses);
    // The first gateway as ipv4.gateway (its metric as the route metric), the others as default
    // routes with their metrics; an empty list removes them all. Without static addresses
    // (DHCP), NetworkManager takes gateways as default routes only.
    void setGateways(const std::vector<RouteRecord>& gateways);
    // ipv4.method auto: NetworkManager's own DHCP client, which must bring an IPv4 lease
    // within kDhcpTimeoutSeconds for the connection to come up (an IPv6 address alone does not
    // make it a success).
    void setAutomatic();
    static constexpr int kDhcpTimeoutSeconds = 30;
    // Static servers ignore those DHCP brings; nullopt takes DHCP's again.
    void setDnsServers(const std::optional<QStringList>& servers);
    // "" removes the search domain.
    void setDnsDomain(const QString& domain);

private:
    NMSettingIPConfig* ipv4() const;
    void removeDefaultRoutes();

    NMConnection* connection_;
    // A copy of what NetworkManager has stored; nullptr before the first store.
    NMConnection* stored_ = nullptr;
};

} // namespace quillon
