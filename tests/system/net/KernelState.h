#pragma once

#include <QString>
#include <QStringList>

namespace quillon::test {

// The kernel's view of a link, read with `ip -j` (never through the backend under test).
// Addresses as "10.0.0.5/24 brd 10.0.0.255", default routes as "10.0.0.1 metric 2".
QStringList KernelAddresses(const QString& link);
QStringList KernelDefaultRoutes(const QString& link);

// Its global IPv6 addresses as "2001:db8::5/64", with " dynamic" for one a router's
// advertisement gave; its ::/0 routes as "fe80::1 metric 1024 proto static"; its IPv6 switches
// as the files under /proc/sys/net/ipv6/conf/<link>/ hold them: "disable_ipv6 0 accept_ra 1
// autoconf 1".
QStringList KernelIpv6Addresses(const QString& link);
QStringList KernelIpv6DefaultRoutes(const QString& link);
QString KernelIpv6Switches(const QString& link);

} // namespace quillon::test
