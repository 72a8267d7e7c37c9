#pragma once

#include "platform/AdapterConfig.h"

namespace quillon {

// The adapters' configurations from WMI (Win32_NetworkAdapterConfiguration in ROOT\CIMV2),
// their connection names and NetBT name-server lists from the registry.
class WmiAdapterConfigService : public AdapterConfigService {
public:
    AdapterConfigList Connect() override;
    // The Name under the adapter's Connection key of the network class; where that key is
    // missing, the IP helper's friendly name; "[?]" when neither has one.
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;
};

} // namespace quillon
