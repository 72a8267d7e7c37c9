#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillon::test {

// A DHCP server (dnsmasq) on the far end of a veth pair, in a network namespace of its own held
// by a sleeping process. It hands out 10.77.0.100-150/24, gateway 10.77.0.1, DNS 10.77.0.53;
// as an IPv6 router it advertises fd77::/64 for SLAAC with fd77::53 as name server, from its
// link-local address (and fd77::1); as a DHCPv6 server it advertises fd77::/64 with the M flag
// and leases fd77::100-1ff with fd77::53 as name server.
struct DhcpOffers {
    bool leases = true;
    bool ipv6Advertisement = false;
    bool statefulDhcpv6 = false;
};

class DhcpPeer {
public:
    explicit DhcpPeer(const QString& peerLink, DhcpOffers offers = {});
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
