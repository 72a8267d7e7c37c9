#pragma once

#include "platform/NetworkFingerprint.h"

namespace quillon {

// Reads an adapter's network through the IP helper (GetAdaptersAddresses for its gateways and
// DHCP server, GetIpNetTable2 for their MAC addresses, ResolveIpNetEntry2 when the table has
// none) and, for a wireless adapter, the WLAN API's current connection (SSID, BSSID).
class WindowsNetworkFingerprints : public NetworkFingerprintReader {
public:
    NetworkFingerprint ReadFingerprint(const QString& settingId) override;
};

} // namespace quillon
