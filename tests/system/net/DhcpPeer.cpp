/*
 * Plays the far-end server with two child processes: `sleep` under `unshare -n`, which keeps a
 * network namespace alive, and dnsmasq, which runs inside it. The constructor moves the given link
 * into that namespace, addresses it, turns the offers into dnsmasq arguments and starts the
 * server. Each of those steps finds the namespace through the holder's pid, so the holder has to
 * be running first and for as long as the peer is used.
 */
#include "DhcpPeer.h"

#include "NetSandbox.h"

#include <QThread>

namespace quillon::test {

DhcpPeer::DhcpPeer(const QString& peerLink, DhcpOffers offers)
{
    holder_.start(QStringLiteral("unshare"),
                  {QStringLiteral("-n"), QStringLiteral("sleep"), QStringLiteral("600")});
    EXPECT_TRUE(holder_.waitForStarted());
    // unshare has made the namespace once the process runs sleep.
    const QString command = QStringLiteral("/proc/%1/comm").arg(holder_.processId());
    // unshare execs sleep in its own place, so the pid stays and only the name in comm changes.
    // Until then the pid still stands for the old namespace. The loop polls for about 5 seconds at
    // most.
    for (int i = 0; i < 500 && NetSandbox::readFile(command).trimmed() != QLatin1String("sleep");
         ++i)
        QThread::msleep(10);

    // A link loses its addresses and goes down when it changes namespace, so addressing it and
    // setting it up come afterwards.
    Tool({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), peerLink,
          QStringLiteral("netns"), QString::number(holder_.processId())});
    inPeer({QStringLiteral("ip"), QStringLiteral("addr"), QStringLiteral("add"),
            QStringLiteral("10.77.0.1/24"), QStringLiteral("dev"), peerLink});
    QStringList offered;
    if (offers.leases)
        offered = {QStringLiteral("--dhcp-range=10.77.0.100,10.77.0.150,255.255.255.0,1h"),
                   QStringLiteral("--dhcp-option=3,10.77.0.1"),
                   QStringLiteral("--dhcp-option=6,10.77.0.53")};
    if (offers.ipv6Advertisement || offers.statefulDhcpv6) {
        // nodad makes fd77::1 usable at once instead of leaving it tentative.
        inPeer({QStringLiteral("ip"), QStringLiteral("-6"), QStringLiteral("addr"),
                QStringLiteral("add"), QStringLiteral("fd77::1/64"), QStringLiteral("dev"),
                peerLink, QStringLiteral("nodad")});
        offered << QStringLiteral("--enable-ra")
                << QStringLiteral("--ra-param=") + peerLink + QStringLiteral(",10")
                << QStringLiteral("--dhcp-option=option6:dns-server,[fd77::53]");
    }
    if (offers.ipv6Advertisement)
        offered << QStringLiteral("--dhcp-range=fd77::,ra-only,64");
    if (offers.statefulDhcpv6)
        offered << QStringLiteral("--dhcp-range=fd77::100,fd77::1ff,64,1h");
    inPeer({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), peerLink,
            QStringLiteral("up")});

    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --no-daemon keeps dnsmasq in the foreground, so killing server_ ends dnsmasq itself.
    // --port=0 switches its DNS service off, and the empty configuration keeps the machine's own
    // settings out.
    server_.start(
        QStringLiteral("nsenter"),
        QStringList{QStringLiteral("-t"), QString::number(holder_.processId()),
                    QStringLiteral("-n"), QStringLiteral("dnsmasq"), QStringLiteral("--no-daemon"),
                    QStringLiteral("--conf-file=/dev/null"),
                    QStringLiteral("--interface=") + peerLink, QStringLiteral("--bind-interfaces"),
                    QStringLiteral("--port=0"),
                    QStringLiteral("--dhcp-leasefile=") + state_.filePath(QStringLiteral("leases")),
                    QStringLiteral("--pid-file=") + state_.filePath(QStringLiteral("dnsmasq.pid"))}
            + offered);
    EXPECT_TRUE(server_.waitForStarted());
}

DhcpPeer::~DhcpPeer()
{
    // Both are reaped here, before state_, declared first and so destroyed last, removes the
    // folder with the lease file.
    for (QProcess* process : {&server_, &holder_}) {
        process->kill();
        process->waitForFinished();
    }
}

QString DhcpPeer::inPeer(const QStringList& argv) const
{
    return Tool(QStringList{QStringLiteral("nsenter"), QStringLiteral("-t"),
                            QString::number(holder_.processId()), QStringLiteral("-n")}
                + argv);
}

} // namespace quillon::test
