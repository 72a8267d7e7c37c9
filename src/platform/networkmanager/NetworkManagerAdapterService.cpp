/*
 * Puts NetworkManager in front of the netlink adapters where it manages the device. Connect()
 * opens one session, shared by the adapters it wraps, and replaces those entries in place, so the
 * list keeps its order and length. Without a session the netlink list is returned as it is. Names
 * and name server lists go straight to netlink, while RemoveOwnSettings() opens a session of its
 * own.
 */
#include "platform/networkmanager/NetworkManagerAdapterService.h"

#include "platform/PlatformError.h"
#include "platform/networkmanager/NetworkManagerAdapterConfig.h"
#include "platform/networkmanager/NmSession.h"

namespace quillon {

NetworkManagerAdapterService::NetworkManagerAdapterService(AdapterConfigService& netlink)
    : netlink_(netlink)
{
}

AdapterConfigList NetworkManagerAdapterService::Connect()
{
    AdapterConfigList configs = netlink_.Connect();
    std::shared_ptr<NmSession> session = NmSession::open();
    if (!session)
        return configs;
    for (std::unique_ptr<AdapterConfig>& config : configs) {
        const QString id = config->SettingID();
        NMDevice* device = session->managedDevice(id.mid(1, id.size() - 2), config->MACAddress());
        // The netlink configuration moves into its replacement, which still needs it for identity
        // and WINS.
        if (device)
            config =
                std::make_unique<NetworkManagerAdapterConfig>(session, device, std::move(config));
    }
    return configs;
}

QString NetworkManagerAdapterService::ConnectionName(const QString& settingId) const
{
    return netlink_.ConnectionName(settingId);
}

void NetworkManagerAdapterService::WriteNameServerList(const QString& settingId,
                                                       const QStringList& servers)
{
    netlink_.WriteNameServerList(settingId, servers);
}

void NetworkManagerAdapterService::RemoveOwnSettings()
{
    const std::unique_ptr<NmSession> session = NmSession::open();
    // No session means nothing to ask, and is not an error.
    if (!session)
        return;
    const NmAnswer answer = session->removeOurs(NmSession::Ours::All);
    if (!answer.ok())
        throw PlatformError(
            ("NetworkManager: " + answer.message + " (a connection of ours stays)").toStdString());
}

} // namespace quillon
