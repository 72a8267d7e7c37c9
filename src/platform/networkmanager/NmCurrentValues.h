#pragma once

#include "platform/networkmanager/LibNm.h"
#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

// What NetworkManager has applied to a device now (and so will keep): its IPv4 addresses,
// default gateways, DNS servers and domain, and whether its own DHCP client runs it.
struct NmCurrentValues {
    std::optional<QStringList> addresses;
    std::optional<QStringList> masks;
    std::optional<QStringList> gateways;
    // Each gateway's route metric, in the order of `gateways`.
    std::optional<QStringList> gatewayMetrics;
    std::optional<QStringList> dnsServers;
    QString dnsDomain;
    bool dhcp = false;

    static NmCurrentValues of(NMDevice* device);
};

} // namespace quillon
