#include "platform/networkmanager/NetworkManagerAdapterConfig.h"

#include "platform/linux/DomainName.h"
#include "platform/linux/NetlinkSocket.h"
#include "platform/linux/NetlinkState.h"
#include "platform/linux/StaticInput.h"
#include "platform/networkmanager/NmCheckpoint.h"

namespace quillon {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

} // namespace

NetworkManagerAdapterConfig::NetworkManagerAdapterConfig(std::shared_ptr<NmSession> session,
                                                         NMDevice* device,
                                                         std::unique_ptr<AdapterConfig> netlink)
    : session_(std::move(session)),
      device_(NM_DEVICE(g_object_ref(device))),
      netlink_(std::move(netlink)),
      current_(NmCurrentValues::of(device))
{
}

NetworkManagerAdapterConfig::~NetworkManagerAdapterConfig()
{
    g_object_unref(device_);
}

void NetworkManagerAdapterConfig::SetProfileName(const QString& name)
{
    profileName_ = name;
    staged_.reset();
    failedActivation_.reset();
}

std::unique_ptr<AdapterCheckpoint> NetworkManagerAdapterConfig::TakeCheckpoint(int rollbackSeconds)
{
    return std::make_unique<NmCheckpoint>(session_, device_, rollbackSeconds);
}

QString NetworkManagerAdapterConfig::SettingID() const
{
    return netlink_->SettingID();
}

QString NetworkManagerAdapterConfig::MACAddress() const
{
    return netlink_->MACAddress();
}

QString NetworkManagerAdapterConfig::ServiceName() const
{
    return netlink_->ServiceName();
}

QString NetworkManagerAdapterConfig::Caption() const
{
    // The adapter list shows which adapters NetworkManager manages.
    return netlink_->Caption() + QStringLiteral(" (NetworkManager)");
}

QString NetworkManagerAdapterConfig::DNSDomain() const
{
    return current_.dnsDomain;
}

QString NetworkManagerAdapterConfig::IPEnabled() const
{
    return netlink_->IPEnabled();
}

QString NetworkManagerAdapterConfig::DHCPEnabled() const
{
    return current_.dhcp ? kTrue : kFalse;
}

std::optional<QStringList> NetworkManagerAdapterConfig::IPAddress() const
{
    return current_.addresses;
}

std::optional<QStringList> NetworkManagerAdapterConfig::IPSubnet() const
{
    return current_.masks;
}

std::optional<QStringList> NetworkManagerAdapterConfig::DefaultIPGateway() const
{
    return current_.gateways;
}

std::optional<QStringList> NetworkManagerAdapterConfig::DNSServerSearchOrder() const
{
    return current_.dnsServers;
}

std::optional<QStringList> NetworkManagerAdapterConfig::GatewayCostMetric() const
{
    return current_.gatewayMetrics;
}

QString NetworkManagerAdapterConfig::WINSPrimaryServer() const
{
    return netlink_->WINSPrimaryServer();
}

QString NetworkManagerAdapterConfig::WINSSecondaryServer() const
{
    return netlink_->WINSSecondaryServer();
}

ResultCode NetworkManagerAdapterConfig::EnableStatic(const QStringList& addresses,
                                                     const QStringList& masks)
{
    const auto parsed = ParseStaticAddresses(addresses, masks);
    if (parsed.result != rc::Done)
        return parsed.result;
    return change([&](ProfileConnection& c) { c.setStaticAddresses(parsed.records); });
}

ResultCode NetworkManagerAdapterConfig::SetGateways(const QStringList& gateways,
                                                    const std::optional<QStringList>& metrics)
{
    const auto parsed = ParseGateways(gateways, metrics);
    if (parsed.result != rc::Done)
        return parsed.result;
    return change([&](ProfileConnection& c) { c.setGateways(parsed.records); });
}

ResultCode NetworkManagerAdapterConfig::EnableDHCP()
{
    return change([](ProfileConnection& c) { c.setAutomatic(); });
}

ResultCode
NetworkManagerAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    if (servers)
        if (const ResultCode checked = CheckServers(*servers))
            return checked;
    const std::optional<QStringList> normal =
        servers ? std::optional(NormalAddresses(*servers)) : std::nullopt;
    return change([&](ProfileConnection& c) { c.setDnsServers(normal); });
}

ResultCode NetworkManagerAdapterConfig::SetDNSDomain(const QString& domain)
{
    if (!domain.isEmpty() && !IsValidDomainName(domain))
        return rc::InvalidDomainName;
    return change([&](ProfileConnection& c) { c.setDnsDomain(domain); });
}

ResultCode NetworkManagerAdapterConfig::SetWINSServer(const QString& primary,
                                                      const QString& secondary)
{
    return netlink_->SetWINSServer(primary, secondary);
}

QString NetworkManagerAdapterConfig::interfaceName() const
{
    const QString id = SettingID();
    return id.mid(1, id.size() - 2);
}

NMConnection* NetworkManagerAdapterConfig::connectionUp() const
{
    NMActiveConnection* active = nm_device_get_active_connection(device_);
    NMRemoteConnection* up = active ? nm_active_connection_get_connection(active) : nullptr;
    return up ? NM_CONNECTION(up) : nullptr;
}

ResultCode NetworkManagerAdapterConfig::linkState() const
{
    NetlinkSocket socket;
    const auto link = CurrentLinkByName(socket, interfaceName());
    if (!link)
        return rc::NotFound;
    return link->up ? rc::Done : rc::IPNotEnabled;
}

ResultCode NetworkManagerAdapterConfig::change(const std::function<void(ProfileConnection&)>& edit)
{
    // Answered as on an unmanaged link, before NetworkManager is asked: it would store the
    // connection and then fail to bring it up.
    if (const ResultCode state = linkState())
        return state;
    // NetworkManager brings a static connection up without a carrier and calls it activated;
    // the adapter still reaches nothing.
    if (NM_IS_DEVICE_ETHERNET(device_)
        && !nm_device_ethernet_get_carrier(NM_DEVICE_ETHERNET(device_)))
        return NmAnswer::failure(
                   rc::NotFound,
                   QStringLiteral("%1 has no carrier (no cable, or the far end is down)")
                       .arg(interfaceName()))
            .code;
    if (!staged_) {
        // Without a profile (a caller outside an activation) the connection is the adapter's.
        const QString id =
            ProfileConnection::idFor(profileName_.isEmpty() ? interfaceName() : profileName_);
        stored_ = session_->storedConnection(id, interfaceName());
        staged_ = stored_
            ? std::make_unique<ProfileConnection>(stored_)
            : std::make_unique<ProfileConnection>(id, interfaceName(), connectionUp());
    }
    const QString methodBefore = staged_->method();
    edit(*staged_);
    NmAnswer answer = stored_ ? session_->update(stored_, staged_->connection())
                              : session_->add(staged_->connection(), &stored_);
    if (answer.ok()) {
        staged_->markStored();
        const QString method = staged_->method();
        const bool anew =
            method != methodBefore || method == QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_AUTO);
        // Once the connection could not come up, the later groups of the same activation are
        // stored with it but not tried again: each try would wait as long again (a DHCP
        // timeout), for the same answer.
        answer = failedActivation_ ? *failedActivation_ : session_->apply(stored_, device_, anew);
        if (!answer.ok())
            failedActivation_ = answer;
    }
    // After a refusal the next change starts again from what NetworkManager has stored.
    if (!answer.ok())
        staged_.reset();
    return answer.code;
}

} // namespace quillon
