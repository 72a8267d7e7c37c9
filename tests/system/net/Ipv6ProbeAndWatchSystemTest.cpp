// IPv6 against the kernel where a profile is used: the network check's probe (a gateway on the
// far end of the link answers through neighbour discovery, an address nobody has does not; a
// DNS server of IPv6 answers a query) and the link watch that has the tray look again.
#include "DhcpPeer.h"
#include "NetSandbox.h"

#include "files/FileDescriptor.h"
#include "platform/linux/LinuxNetworkProbe.h"
#include "platform/linux/netlink/NetlinkLinkWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QRegularExpression>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <thread>

namespace quillon::test {
namespace {

// The link-local address the kernel makes of a link's hardware address (EUI-64).
QString LinkLocalOf(const QString& link)
{
    const QString mac = QRegularExpression(QStringLiteral("link/ether ([0-9a-f:]{17})"))
                            .match(Tool({"ip", "link", "show", link}))
                            .captured(1);
    const QStringList b = mac.split(QLatin1Char(':'));
    const auto byte = [&](int i) { return b.value(i).toUInt(nullptr, 16); };
    return QStringLiteral("fe80::%1:%2:%3:%4")
        .arg((byte(0) ^ 0x02) << 8 | byte(1), 0, 16)
        .arg(byte(2) << 8 | 0xff, 0, 16)
        .arg(0xfe00 | byte(3), 0, 16)
        .arg(byte(4) << 8 | byte(5), 0, 16);
}

// Until the link's own link-local address has passed duplicate address detection.
void WaitForLinkLocal(const QString& link)
{
    for (int i = 0; i < 100; ++i) {
        const QString addresses = Tool({"ip", "-6", "addr", "show", "dev", link});
        if (addresses.contains(QLatin1String("fe80:"))
            && !addresses.contains(QLatin1String("tentative")))
            return;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "no link-local address on " << link.toStdString();
}

using Ipv6ProbeAndWatch = NetSandbox;

TEST_F(Ipv6ProbeAndWatch, AnIpv6GatewayAnswersThroughNeighbourDiscovery)
{
    QUILLON_IN_SANDBOX();
    const QString peer = LinkLocalOf(QStringLiteral("qb0"));
    const DhcpPeer far(QStringLiteral("qb0"));
    WaitForLinkLocal(QStringLiteral("qa0"));
    LinuxNetworkProbe probe;
    // The peer's own detection takes a moment: the probe's timeout covers it.
    EXPECT_TRUE(probe.GatewayAnswers(QStringLiteral("{qa0}"), peer, 5000)) << qPrintable(peer);
    EXPECT_FALSE(probe.GatewayAnswers(QStringLiteral("{qa0}"), QStringLiteral("fe80::99"), 1500));
}

// A stand-in DNS server on ::1 that answers one query with its header flagged as an answer.
TEST_F(Ipv6ProbeAndWatch, AnIpv6DnsServerAnswersAQuery)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "link", "set", "lo", "up"});
    FileDescriptor server(::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(53);
    address.sin6_addr = in6addr_loopback;
    ASSERT_EQ(::bind(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A probe that sends nothing must not keep the test waiting.
    const timeval patience{5, 0};
    ::setsockopt(server.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::thread answering([&server] {
        unsigned char query[512];
        sockaddr_in6 from{};
        socklen_t size = sizeof from;
        const ssize_t length = ::recvfrom(server.get(), query, sizeof query, 0,
                                          reinterpret_cast<sockaddr*>(&from), &size);
        if (length < 12)
            return;
        query[2] |= 0x80;
        ::sendto(server.get(), query, static_cast<size_t>(length), 0,
                 reinterpret_cast<const sockaddr*>(&from), size);
    });
    LinuxNetworkProbe probe;
    EXPECT_TRUE(probe.DnsServerAnswers(QStringLiteral("::1"), 3000));
    answering.join();
    EXPECT_FALSE(probe.DnsServerAnswers(QStringLiteral("::2"), 500));
}

// Whether the watch reports a change within a second of the command.
bool WatchSees(const QStringList& command)
{
    bool changed = false;
    const NetlinkLinkWatch watch([&changed] { changed = true; });
    Tool(command);
    QElapsedTimer clock;
    clock.start();
    while (!changed && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return changed;
}

TEST_F(Ipv6ProbeAndWatch, TheLinkWatchSeesIpv6AddressesAndRoutes)
{
    QUILLON_IN_SANDBOX();
    EXPECT_TRUE(WatchSees({"ip", "-6", "addr", "add", "2001:db8::5/64", "dev", "qa0", "nodad"}));
    EXPECT_TRUE(WatchSees({"ip", "-6", "route", "add", "default", "via", "2001:db8::1", "dev",
                           "qa0", "metric", "100"}));
}

} // namespace
} // namespace quillon::test
