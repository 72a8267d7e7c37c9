#pragma once

#include "platform/AdapterConfig.h"

namespace quillon {

// The adapters of this machine, each through the backend that owns it: NetworkManager for the
// adapters it manages, the netlink service for the others (and for all of them when
// NetworkManager does not run).
class NetworkManagerAdapterService : public AdapterConfigService {
public:
    explicit NetworkManagerAdapterService(AdapterConfigService& netlink);

    // Throws PlatformError when NetworkManager runs but does not answer in time.
    AdapterConfigList Connect() override;
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;
    // Every connection of ours, up or not: a device that has one up falls back to its own.
    void RemoveOwnSettings() override;

private:
    AdapterConfigService& netlink_;
};

} // namespace quillon
