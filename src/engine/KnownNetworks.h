#pragma once

#include "platform/NetworkFingerprint.h"

#include <QList>
#include <QString>

#include <utility>

namespace quillon {

class IniFile;

// The networks a profile belongs to, kept in its section:
//   Networks=<network>|<network>...   each network `field=value` pairs joined by ";", the values
//                                     percent-encoded (an SSID may hold any character)
//   OnArrival=ask|apply|nothing       what the tray does on arriving at one (default ask)
//   NetworkOffered=1                  a successful activation has offered to remember one
// Fields: gateway, gatewayMac, dhcpServer, dhcpDomain, router6, router6Mac, ssid, bssid.

enum class ArrivalAction { Ask, Apply, Nothing };

QList<NetworkFingerprint> ReadProfileNetworks(const IniFile& ini, const QString& section);
// Adds the network unless the profile knows it already (a newer fingerprint of the same
// network replaces the older); one replacement of the file.
void RememberProfileNetwork(IniFile& ini, const QString& section,
                            const NetworkFingerprint& network);
void ForgetProfileNetworks(IniFile& ini, const QString& section);

ArrivalAction ReadArrivalAction(const IniFile& ini, const QString& section);
void WriteArrivalAction(IniFile& ini, const QString& section, ArrivalAction action);
bool ReadNetworkOffered(const IniFile& ini, const QString& section);
void WriteNetworkOffered(IniFile& ini, const QString& section);

// Whether the seen network is the known one. The gateway's (or the IPv6 router's) MAC address
// or the SSID must agree: an address alone never tells, every home router is 192.168.1.1. A
// known wireless network is told by its SSID; a gateway MAC that agrees with another gateway
// address is another network behind the same box.
bool SameNetwork(const NetworkFingerprint& known, const NetworkFingerprint& seen);

// The stored form of one network, and back; a field that is not one of ours is skipped.
QString NetworkToText(const NetworkFingerprint& network);
NetworkFingerprint NetworkFromText(const QString& text);
// The fields the machine could tell, under their stored names, in the stored order.
QList<std::pair<QString, QString>> NetworkFields(const NetworkFingerprint& network);

} // namespace quillon
