#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The checks the configuration service makes before it changes anything.

// An address an interface or a gateway can have: not 0.x, loopback, multicast or broadcast.
bool IsHostAddress(const QString& text);
// An address a DNS or WINS server can have: as a host's, or loopback (a resolver on the machine).
bool IsServerAddress(const QString& text);
// Contiguous one bits from the top, at least one.
bool IsSubnetMask(const QString& text);
// Labels of letters, digits and inner hyphens, each 1-63, at most 253 in all.
bool IsDomainName(const QString& text);
// 1-15 characters, none that NetBIOS forbids.
bool IsNetBiosName(const QString& text);
// Route metrics: whole numbers 1-9999.
bool IsMetric(const QString& text);

bool AllOf(const QStringList& list, bool (*check)(const QString&));

// A server address as the system keeps it: 10.0.0.1 for 010.000.000.001; "" stays "".
QString NormalAddress(const QString& text);
QStringList NormalServerAddresses(const QStringList& list);

} // namespace quillon
