#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillon::test {

// A DHCP server (dnsmasq) on the far end of a veth pair, in a network namespace of its own held
// by a sleeping process. It hands out 10.77.0.100-150/24, gateway 10.77.0.1, DNS 10.77.0.53.
// Advertised: it is an IPv6 router as well, at fd77::1 and its link-local address, advertising
// fd77::/64 for SLAAC with fd77::53 as name server.
class DhcpPeer {
public:
    enum class Ipv6 { None, Advertised };
    explicit DhcpPeer(const QString& peerLink, Ipv6 ipv6 = Ipv6::None);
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
