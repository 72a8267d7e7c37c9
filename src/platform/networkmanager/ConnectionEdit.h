#pragma once

#include "platform/AdapterState.h"
#include "platform/linux/netlink/NetlinkState.h"

#include "platform/networkmanager/LibNm.h"
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

// The settings an activation hands to NetworkManager for one adapter: a copy of the connection
// the adapter has up, every setting of it kept (MTU, cloned MAC address, zone, metered, 802.1X,
// Wi-Fi), with only the values of the groups the profile ticks laid over it: its IPv4 groups
// change the `ipv4` setting alone, its IPv6 group the `ipv6` setting alone. The values given
// here are already valid.
class ConnectionEdit {
public:
    // A copy of the connection up now.
    explicit ConnectionEdit(NMConnection* up);
    // An Ethernet connection of our own for an adapter that has none up: bound to the interface,
    // never started by NetworkManager on its own, NetworkManager's defaults (DHCP, automatic DNS)
    // for what the profile leaves out.
    explicit ConnectionEdit(const QString& interfaceName);
    ~ConnectionEdit();
    ConnectionEdit(const ConnectionEdit&) = delete;
    ConnectionEdit& operator=(const ConnectionEdit&) = delete;

    // Whether the connection is one this program made ("Quillon: …"; earlier versions stored one
    // per profile).
    static bool IsOurs(NMConnection* connection);

    NMConnection* connection() const { return connection_; }
    // ipv4.method: "manual", "auto" or "disabled".
    QString method() const;

    // ipv4.method manual with exactly these addresses.
    void setStaticAddresses(const std::vector<AddressRecord>& addresses);
    // No IPv4 address at all: ipv4.method disabled (NetworkManager 1.42 refuses manual without
    // an address), and no gateways, IPv4 name servers or search domain left on the link.
    void setNoAddresses();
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
    // The `ipv6` setting: method auto (router advertisements, DHCPv6 where the network offers
    // it), disabled (Off), or manual with exactly these addresses, gateways (the first as
    // ipv6.gateway with its metric as the route metric, 0 the system's own; the others as
    // default routes) and DNS servers, those the network offers ignored. Manual without an
    // address is link-local (NetworkManager takes no manual method without one).
    void setIpv6(const Ipv6State& wanted);
    // Never brought up by NetworkManager on its own (a connection of ours from an earlier
    // version was).
    void stopAutoconnect();

private:
    NMSettingIPConfig* ipv4() const;
    NMSettingIPConfig* ipv6();
    static void removeDefaultRoutes(NMSettingIPConfig* ip);

    NMConnection* connection_;
};

} // namespace quillon
