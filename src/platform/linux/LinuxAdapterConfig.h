#pragma once

#include "platform/AdapterConfig.h"
#include "platform/linux/dns/DnsConfiguration.h"
#include "platform/linux/identity/SambaConfig.h"
#include "platform/linux/netlink/NetlinkState.h"
#include "platform/linux/system/DhcpClients.h"

#include <functional>
#include <memory>

namespace quillon {

class NetlinkSocket;

// What every adapter of one connection shares: where DNS lives, the DHCP clients, smb.conf.
struct LinuxNetworkServices {
    std::unique_ptr<DnsConfiguration> dns;
    DhcpClients dhcp;
    SambaConfig samba;
};

// One link's configuration as the kernel reported it when the service was connected.
struct LinkConfiguration {
    LinkRecord link;
    QString model;
    QString driver;
    std::vector<AddressRecord> addresses;
    std::vector<RouteRecord> gateways;
    bool dhcpEnabled = false;
    std::optional<QStringList> dnsServers;
    QString dnsDomain;
    Ipv6State ipv6;
};

// An adapter's configuration on Linux. Properties are the state read at Connect(); every method
// validates all of its input before it changes anything, then works on the link of that name
// as it is now (a link that vanished meanwhile gives 94, one that is down 84).
class LinuxAdapterConfig : public AdapterConfig {
public:
    LinuxAdapterConfig(LinkConfiguration state, std::shared_ptr<LinuxNetworkServices> services);

    QString SettingID() const override;
    QString MACAddress() const override;
    QString ServiceName() const override;
    AdapterName Name() const override;
    bool IPEnabled() const override;
    bool DHCPEnabled() const override;
    // smb.conf's `wins server` list, which is the machine's, not one adapter's.
    QString WINSPrimaryServer() const override;
    QString WINSSecondaryServer() const override;
    AdapterState ReadState() const override;

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;
    // Exactly through rtnetlink: no address at all and metric 0 included; a route put back
    // keeps the protocol it was added with.
    ResultCode PutAddressing(const AdapterState& wanted) override;
    // Through the link's IPv6 switches (/proc/sys), rtnetlink, and where DNS lives. Under
    // Automatic a DHCPv6 client runs where the link's router asks for one; Manual and Off end it.
    ResultCode PutIpv6(const Ipv6State& wanted) override;

private:
    QStringList WinsServers() const;
    // Starts the link's DHCPv6 client, stateful or stateless, as the router's advertisement asks;
    // ends ours when it asks for none.
    ResultCode followRouterOnDhcpv6(NetlinkSocket& socket, const LinkName& link) const;
    // Runs the change on the link of this name as it is now; 94 when there is none any more, 84
    // when it is down.
    ResultCode
    onCurrentLink(const std::function<ResultCode(NetlinkSocket&, const LinkName&)>& change) const;

    LinkConfiguration state_;
    std::shared_ptr<LinuxNetworkServices> services_;
};

} // namespace quillon
