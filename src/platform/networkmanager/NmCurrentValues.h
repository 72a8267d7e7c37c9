#pragma once

#include "platform/AdapterState.h"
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
    // Typed: the addresses with their prefixes, the default routes with the metrics
    // NetworkManager applied (0 included), the DNS servers and domain.
    AdapterState state() const;
};

} // namespace quillon
