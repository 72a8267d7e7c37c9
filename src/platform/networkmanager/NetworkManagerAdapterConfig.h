#pragma once

#include "platform/AdapterConfig.h"
#include "platform/networkmanager/NmCurrentValues.h"
#include "platform/networkmanager/NmSession.h"
#include "platform/networkmanager/ProfileConnection.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillon {

// An adapter that NetworkManager manages. Addresses, gateways, DNS servers and the DNS domain
// become the profile's own NetworkManager connection ("Quillon: <profile name>", stored, bound
// to the interface); the current values are what NetworkManager has applied. What NetworkManager
// does not own (the link's name, hardware and driver, WINS in smb.conf) stays with the netlink
// configuration of the same link.
//
// The engine sets the groups one call at a time and shows each call's result, so every call
// stores the connection and brings it up: the first activates it on the adapter (the connection
// the user had stays stored, untouched), the later ones reapply the changed settings in place,
// which does not take the link down. A DHCP connection (and a change between static and DHCP)
// is activated anew instead, so that the answer waits for the lease: a reapply restarts
// NetworkManager's DHCP client and answers at once, and a second reapply before the new lease
// has come loses the lease's name servers (NetworkManager 1.42). A result line thus says what
// NetworkManager made of that group, and no activation ends with settings stored but not in
// effect.
class NetworkManagerAdapterConfig : public AdapterConfig {
public:
    NetworkManagerAdapterConfig(std::shared_ptr<NmSession> session, NMDevice* device,
                                std::unique_ptr<AdapterConfig> netlink);
    ~NetworkManagerAdapterConfig() override;

    void SetProfileName(const QString& name) override;
    std::unique_ptr<AdapterCheckpoint> TakeCheckpoint(int rollbackSeconds) override;

    QString SettingID() const override;
    QString MACAddress() const override;
    QString ServiceName() const override;
    QString Caption() const override;
    QString DNSDomain() const override;
    QString IPEnabled() const override;
    QString DHCPEnabled() const override;
    std::optional<QStringList> IPAddress() const override;
    std::optional<QStringList> IPSubnet() const override;
    std::optional<QStringList> DefaultIPGateway() const override;
    std::optional<QStringList> DNSServerSearchOrder() const override;
    std::optional<QStringList> GatewayCostMetric() const override;
    QString WINSPrimaryServer() const override;
    QString WINSSecondaryServer() const override;

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;

private:
    QString interfaceName() const;
    // 94 when the link is gone, 84 when it is down (disabled), else 0.
    ResultCode linkState() const;
    // The connection the adapter has up now, nullptr when none.
    NMConnection* connectionUp() const;
    // Makes the change on the profile's connection (the changes of one activation accumulate in
    // one copy, so none depends on how soon libnm's cache sees the last store), stores it and
    // brings it up.
    ResultCode change(const std::function<void(ProfileConnection&)>& edit);

    std::shared_ptr<NmSession> session_;
    NMDevice* device_;
    std::unique_ptr<AdapterConfig> netlink_;
    NmCurrentValues current_;
    QString profileName_;
    std::unique_ptr<ProfileConnection> staged_;
    NMRemoteConnection* stored_ = nullptr;
    // How bringing the connection up failed in this activation, if it did.
    std::optional<NmAnswer> failedActivation_;
};

} // namespace quillon
