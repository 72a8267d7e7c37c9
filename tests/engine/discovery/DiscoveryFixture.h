/*
 * Builds simulated adapters and machines for the discovery and matcher tests, and prints string
 * lists readably when an expectation fails.
 */
#pragma once

#include "platform/sim/SimPlatform.h"
#include "support/QStringPrinter.h"

#include <QJsonDocument>
#include <QStringList>
#include <ostream>

// Stands outside the namespace because GoogleTest finds it by the argument's type, which Qt
// declares globally.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace quillon {

// An adapter that passes every filter of the query; tests change what they look at.
inline SimAdapter ListedAdapter(const QString& name, const QString& mac)
{
    SimAdapter a;
    // Tests look adapters up by this braced form, so "eth0" becomes "{eth0}".
    a.settingId = QLatin1Char('{') + name + QLatin1Char('}');
    a.macAddress = mac;
    a.serviceName = QStringLiteral("e1000e");
    a.caption = QStringLiteral("[00000007] ") + name + QStringLiteral(" adapter");
    a.dhcpEnabled = false;
    a.dnsDomain = QStringLiteral("lab.example");
    a.ipAddress = QStringList{QStringLiteral("10.0.0.2")};
    a.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    a.defaultIPGateway = QStringList{QStringLiteral("10.0.0.1")};
    a.dnsServerSearchOrder = QStringList{QStringLiteral("10.0.0.53")};
    return a;
}

inline SimState MachineWith(const QList<SimAdapter>& adapters)
{
    // Everything but the adapters keeps its default; no adapter has a connection name yet.
    SimState s;
    s.adapters = adapters;
    return s;
}

} // namespace quillon
