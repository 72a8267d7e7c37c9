#pragma once

#include "platform/Ipv4State.h"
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
    // The addresses with their prefixes and the default routes with the metrics NetworkManager
    // applied (0 included), typed.
    Ipv4State ipv4() const;
};

} // namespace quillon
