#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillon::test {

// A DHCP server (dnsmasq) on the far end of a veth pair, in a network namespace of its own held
// by a sleeping process. It hands out 10.77.0.100-150/24, gateway 10.77.0.1, DNS 10.77.0.53.
// With Ipv6Router::Advertises it is also an IPv6 router that advertises fd77::/64 for
// addresses made of it (no DHCPv6), itself as the default router.
enum class Ipv6Router { Silent, Advertises };

class DhcpPeer {
public:
    explicit DhcpPeer(const QString& peerLink, Ipv6Router router = Ipv6Router::Silent);
    ~DhcpPeer();
    DhcpPeer(const DhcpPeer&) = delete;
    DhcpPeer& operator=(const DhcpPeer&) = delete;

private:
    QString inPeer(const QStringList& argv) const;

    QTemporaryDir state_;
    QProcess holder_;
    QProcess server_;
};

} // namespace quillon::test
