/*
 * Helpers for tests on the simulated platform: one prints a logged call as compact JSON when an
 * expectation fails, the other builds an adapter that a test can adjust.
 */
#pragma once

#include "platform/sim/SimState.h"
#include "support/QStringPrinter.h"

#include <QJsonDocument>
#include <QString>
#include <ostream>

namespace quillon {

// Readable failure messages for logged calls.
inline void PrintTo(const SimCall& call, std::ostream* os)
{
    *os << QJsonDocument(SimCallToJson(call)).toJson(QJsonDocument::Compact).toStdString();
}

// An IP-enabled adapter with one static address.
inline SimAdapter StaticAdapter(const QString& settingId)
{
    // Fields not set here keep SimAdapter's own defaults.
    SimAdapter a;
    a.settingId = settingId;
    a.macAddress = QStringLiteral("52:54:00:AB:CD:EF");
    a.serviceName = QStringLiteral("e1000e");
    a.caption = QStringLiteral("[00000002] Test adapter");
    a.ipAddress = QStringList{QStringLiteral("192.168.1.10")};
    a.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    return a;
}

} // namespace quillon
