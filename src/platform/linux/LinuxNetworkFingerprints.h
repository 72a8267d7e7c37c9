#pragma once

#include "platform/NetworkFingerprint.h"
#include "platform/NetworkProbe.h"

namespace quillon {

// Reads a link's network from the kernel's tables: the default gateway and its neighbour entry
// (resolved through the probe when the kernel has none yet), the IPv6 router from the routes
// and neighbours its advertisements left; the DHCP lease of our dhclient, and what
// NetworkManager knows (SSID, BSSID, its own DHCP client's lease) where it runs.
class LinuxNetworkFingerprints : public NetworkFingerprintReader {
public:
    explicit LinuxNetworkFingerprints(NetworkProbe& probe) : probe_(probe) { }
    NetworkFingerprint ReadFingerprint(const QString& settingId) override;

private:
    NetworkProbe& probe_;
};

// Raw link-layer bytes as upper-case `AA:BB:CC:DD:EE:FF`.
QString MacText(const QByteArray& bytes);

} // namespace quillon
