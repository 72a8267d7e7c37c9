#pragma once

#include <QString>

#include <array>
#include <utility>

namespace quillon {

// What identifies the network behind an adapter, read without changing anything. A field the
// machine cannot tell is empty. MAC addresses are upper-case `AA:BB:CC:DD:EE:FF`.
struct NetworkFingerprint {
    QString gateway; // the IPv4 default gateway
    QString gatewayMac; // its MAC address, from the neighbour table
    QString dhcpServer; // the DHCP server identifier of the adapter's lease
    QString dhcpDomain; // the domain that lease offered
    QString router6; // the IPv6 router's link-local address, from its advertisements
    QString router6Mac;
    QString ssid; // a wireless adapter's network name
    QString bssid; // and its access point's MAC address

    bool operator==(const NetworkFingerprint&) const = default;
    // Nothing that could identify a network: no gateway MAC, router MAC or SSID.
    bool unidentified() const
    {
        return gatewayMac.isEmpty() && router6Mac.isEmpty() && ssid.isEmpty();
    }
};

// Each field under the one name the stored files know it by.
inline const std::array<std::pair<const char*, QString NetworkFingerprint::*>, 8>
    kNetworkFingerprintFields{{{"gateway", &NetworkFingerprint::gateway},
                               {"gatewayMac", &NetworkFingerprint::gatewayMac},
                               {"dhcpServer", &NetworkFingerprint::dhcpServer},
                               {"dhcpDomain", &NetworkFingerprint::dhcpDomain},
                               {"router6", &NetworkFingerprint::router6},
                               {"router6Mac", &NetworkFingerprint::router6Mac},
                               {"ssid", &NetworkFingerprint::ssid},
                               {"bssid", &NetworkFingerprint::bssid}}};

// Reads an adapter's network fingerprint. May wait up to about a second (a neighbour entry
// resolved on demand); called from any thread, so an implementation keeps no state between calls.
class NetworkFingerprintReader {
public:
    virtual ~NetworkFingerprintReader() = default;
    virtual NetworkFingerprint ReadFingerprint(const QString& settingId) = 0;
};

} // namespace quillon
