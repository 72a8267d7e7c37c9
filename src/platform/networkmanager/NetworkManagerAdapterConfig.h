#pragma once

#include "platform/AdapterConfig.h"
#include "platform/networkmanager/ConnectionEdit.h"
#include "platform/networkmanager/GatheredChanges.h"
#include "platform/networkmanager/NmCurrentValues.h"
#include "platform/networkmanager/NmSession.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillon {

// An adapter that NetworkManager manages. Addresses, gateways, IPv6, DNS servers and the DNS
// domain are laid over the settings of the connection the adapter has up, in NetworkManager's
// memory only: its file on disk stays as it is, so NetworkManager's next start (a restart, a power
// cut) brings the network's own connection back, and no connection is made per profile. Where
// the adapter has none up, a connection of ours stands in, in memory and volatile (it goes once
// it is down). The current values are what NetworkManager has applied. What NetworkManager
// does not own (the link's name, hardware and driver, WINS in smb.conf) stays with the netlink
// configuration of the same link.
//
// Within an activation (BeginChanges) the groups are gathered and committed at once: one update
// and one reapply, or an activation where DHCP runs the addresses or stops running them, so that
// the answer waits for the lease (a reapply restarts NetworkManager's DHCP client and answers at
// once). Each group's result is then what NetworkManager shows of it. A call outside an
// activation is committed by itself.
class NetworkManagerAdapterConfig : public AdapterConfig {
public:
    NetworkManagerAdapterConfig(std::shared_ptr<NmSession> session, NMDevice* device,
                                std::unique_ptr<AdapterConfig> netlink);
    ~NetworkManagerAdapterConfig() override;

    void BeginChanges() override;
    std::vector<GroupResult> CommitChanges() override;
    std::unique_ptr<AdapterCheckpoint> TakeCheckpoint(int rollbackSeconds) override;

    QString SettingID() const override;
    QString MACAddress() const override;
    QString ServiceName() const override;
    AdapterName Name() const override;
    bool IPEnabled() const override;
    bool DHCPEnabled() const override;
    QString WINSPrimaryServer() const override;
    QString WINSSecondaryServer() const override;

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;

    // What NetworkManager applies to the device now, read afresh (a checkpoint may have put the
    // connection back since).
    AdapterState ReadState() const override;
    // Laid over the connection up in memory, in one commit: no address at all is IPv4
    // disabled, and each default route keeps its metric (0 included).
    ResultCode PutAddressing(const AdapterState& wanted) override;
    // The connection's `ipv6` setting, laid over it as the IPv4 groups are (see
    // ConnectionEdit::setIpv6); its result is what the device shows of IPv6 afterwards.
    ResultCode PutIpv6(const Ipv6State& wanted) override;

private:
    QString interfaceName() const;
    // 94 when the link is gone, 84 when it is down (disabled), 94 without a carrier, else 0.
    ResultCode linkState() const;
    // Checks the link, lays the change over the settings gathered so far and, outside an
    // activation, commits it.
    ResultCode change(AdapterGroup group, const std::function<void(ConnectionEdit&)>& edit,
                      const std::function<void(GatheredChanges&)>& ask);
    // Hands the gathered settings to NetworkManager and brings them up; the failure, if any.
    NmAnswer commit();
    // NetworkManager's values, but a static adapter's addresses and default routes as the
    // kernel has them now: NetworkManager writes them there at once and publishes them only
    // some 20 to 50 ms later.
    NmCurrentValues kernelView(const NmCurrentValues& networkManager) const;

    std::shared_ptr<NmSession> session_;
    NMDevice* device_;
    std::unique_ptr<AdapterConfig> netlink_;
    NmCurrentValues current_;
    bool gathering_ = false;
    std::unique_ptr<ConnectionEdit> edit_;
    GatheredChanges asked_;
    QString methodBefore_;
};

} // namespace quillon
