#pragma once

#include "platform/AdapterState.h"
#include "platform/networkmanager/LibNm.h"
#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

// What NetworkManager has applied to a device now (and so will keep): its IPv4 addresses,
// default gateways, DNS servers and domain, whether its own DHCP client runs it, and its IPv6.
struct NmCurrentValues {
    std::optional<QStringList> addresses;
    std::optional<QStringList> masks;
    std::optional<QStringList> gateways;
    // Each gateway's route metric, in the order of `gateways`.
    std::optional<QStringList> gatewayMetrics;
    std::optional<QStringList> dnsServers;
    QString dnsDomain;
    bool dhcp = false;
    // The mode from the `ipv6` method of the connection up (auto and dhcp: Automatic; manual,
    // link-local and shared: Manual, as only what is put there stays; disabled: Off; ignore,
    // which leaves IPv6 to the kernel, and a device without a connection: Automatic, the
    // kernel's own way), the rest from the device's IPv6 configuration.
    Ipv6State ipv6;

    static NmCurrentValues of(NMDevice* device);
    // Typed: the addresses with their prefixes, the default routes with the metrics
    // NetworkManager applied (0 included), the DNS servers and domain.
    AdapterState state() const;
};

} // namespace quillon
