#pragma once

#include <QString>
#include <QStringList>

namespace quillon::test {

// The kernel's view of a link, read with `ip -j` (never through the backend under test).
// Addresses as "10.0.0.5/24 brd 10.0.0.255", default routes as "10.0.0.1 metric 2".
QStringList KernelAddresses(const QString& link);
QStringList KernelDefaultRoutes(const QString& link);

} // namespace quillon::test
