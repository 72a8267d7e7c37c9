#pragma once

#include <QString>

namespace quillon {

// The name of the connection NetworkManager has active on a device ("Wired connection 1");
// "" when NetworkManager does not run, does not know the device or has nothing active on it.
QString ActiveConnectionName(const QString& interfaceName);

// What NetworkManager knows of the network a device is on; empty fields where it does not run,
// does not know the device or the device has no such thing.
struct NetworkManagerNetwork {
    QString ssid; // a wireless device's access point: its network name
    QString bssid; // and its MAC address
    QString dhcpServer; // the DHCP server identifier of the device's lease
    QString dhcpDomain;
};
NetworkManagerNetwork NetworkOfDevice(const QString& interfaceName);

} // namespace quillon
