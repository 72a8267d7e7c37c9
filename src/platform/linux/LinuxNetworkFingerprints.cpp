#include "platform/linux/LinuxNetworkFingerprints.h"

#include "platform/PlatformError.h"
#include "platform/linux/system/DhcpClients.h"
#include "validation/Ipv4Text.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/NetlinkState.h"
#include "platform/linux/system/NetworkManagerNames.h"
#include "platform/linux/system/RuntimeFolder.h"

#include "files/FileDescriptor.h"

#include <QElapsedTimer>
#include <QStringList>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace quillon {

namespace {

// Long enough for an ARP answer on any working link, short enough for the tray to stay quick.
constexpr int kResolveMs = 1000;
constexpr int kPollMs = 50;
constexpr quint16 kDiscardPort = 9;

struct KernelNetwork {
    int linkIndex = 0;
    QString gateway;
    QStringList routers6; // in the kernel's order
};

std::optional<KernelNetwork> GatewaysOf(NetlinkSocket& socket, const QString& linkName)
{
    const auto link = CurrentLinkByName(socket, linkName);
    if (!link)
        return std::nullopt;
    KernelNetwork network{link->index, {}, {}};
    auto routes = OfLink(ReadDefaultRoutes(socket), link->index);
    // The gateway in use is the one of the lowest metric.
    std::stable_sort(routes.begin(), routes.end(), [](const RouteRecord& a, const RouteRecord& b) {
        return a.priority < b.priority;
    });
    if (!routes.empty())
        network.gateway = FormatIpv4(routes.front().gateway);
    for (const Ipv6GatewayRecord& router : OfLink(ReadIpv6DefaultGateways(socket), link->index))
        network.routers6 << router.gateway;
    return network;
}

const NeighbourRecord* NeighbourOf(const std::vector<NeighbourRecord>& neighbours, int linkIndex,
                                   const QString& address)
{
    const auto found = std::find_if(neighbours.begin(), neighbours.end(), [&](const auto& entry) {
        return entry.linkIndex == linkIndex && entry.address == address;
    });
    return found == neighbours.end() ? nullptr : &*found;
}

// A router that advertised itself on the link: the routes do not always tell (several routers'
// routes of one metric read as one, advertisements that offer no default route).
const NeighbourRecord* AdvertisedRouter(const std::vector<NeighbourRecord>& neighbours,
                                        int linkIndex)
{
    const auto found = std::find_if(neighbours.begin(), neighbours.end(), [&](const auto& entry) {
        return entry.linkIndex == linkIndex && entry.router
            && entry.address.startsWith(QLatin1String("fe80:"));
    });
    return found == neighbours.end() ? nullptr : &*found;
}

std::optional<NeighbourRecord> KnownRouter(const std::vector<NeighbourRecord>& neighbours,
                                           const KernelNetwork& network)
{
    for (const QString& address : network.routers6)
        if (const auto* router = NeighbourOf(neighbours, network.linkIndex, address))
            return *router;
    if (const auto* router = AdvertisedRouter(neighbours, network.linkIndex))
        return *router;
    return std::nullopt;
}

// Makes the kernel solicit the neighbour: a datagram its way on the link (the discard port).
void SolicitIpv6(const QString& linkName, const QString& address)
{
    sockaddr_in6 target{};
    target.sin6_family = AF_INET6;
    target.sin6_port = htons(kDiscardPort);
    target.sin6_scope_id = ::if_nametoindex(linkName.toLocal8Bit().constData());
    const FileDescriptor datagram(::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (datagram.get() >= 0
        && inet_pton(AF_INET6, address.toLatin1().constData(), &target.sin6_addr) == 1)
        ::sendto(datagram.get(), "", 0, 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target);
}

// A router that left the link keeps its route until the advertised lifetime ends: the one that
// answers is the router of this network. Routers the kernel has no entry of are asked.
std::optional<NeighbourRecord> RouterOfThisNetwork(NetlinkSocket& socket, const QString& linkName,
                                                   const KernelNetwork& network,
                                                   const std::vector<NeighbourRecord>& neighbours)
{
    if (auto router = KnownRouter(neighbours, network); router || network.routers6.isEmpty())
        return router;
    for (const QString& address : network.routers6)
        SolicitIpv6(linkName, address);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kResolveMs) {
        ::usleep(kPollMs * 1000);
        if (auto router = KnownRouter(ReadNeighbours(socket), network))
            return router;
    }
    return std::nullopt;
}

void ReadKernelTables(const QString& settingId, const QString& linkName, NetworkProbe& probe,
                      NetworkFingerprint& fingerprint)
{
    NetlinkSocket socket;
    const auto network = GatewaysOf(socket, linkName);
    if (!network)
        return;
    fingerprint.gateway = network->gateway;
    auto neighbours = ReadNeighbours(socket);
    if (!fingerprint.gateway.isEmpty()
        && !NeighbourOf(neighbours, network->linkIndex, fingerprint.gateway)) {
        // The kernel sends its ARP request when something goes the gateway's way.
        probe.GatewayAnswers(settingId, fingerprint.gateway, kResolveMs);
        neighbours = ReadNeighbours(socket);
    }
    if (const auto* gateway = NeighbourOf(neighbours, network->linkIndex, fingerprint.gateway))
        fingerprint.gatewayMac = MacText(gateway->hardwareAddress);
    const auto router = RouterOfThisNetwork(socket, linkName, *network, neighbours);
    fingerprint.router6 = router ? router->address : network->routers6.value(0);
    if (router)
        fingerprint.router6Mac = MacText(router->hardwareAddress);
}

} // namespace

QString MacText(const QByteArray& bytes)
{
    QStringList pairs;
    for (const char byte : bytes)
        pairs << QStringLiteral("%1")
                     .arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'))
                     .toUpper();
    return pairs.join(QLatin1Char(':'));
}

NetworkFingerprint LinuxNetworkFingerprints::ReadFingerprint(const QString& settingId)
{
    NetworkFingerprint fingerprint;
    if (!settingId.startsWith(QLatin1Char('{')) || !settingId.endsWith(QLatin1Char('}')))
        return fingerprint;
    const QString linkName = settingId.mid(1, settingId.size() - 2);
    try {
        ReadKernelTables(settingId, linkName, probe_, fingerprint);
    } catch (const PlatformError&) {
        // No routing socket: the kernel's part stays unknown, the rest may still tell.
    }
    const DhcpClients dhcp(RuntimeFolder());
    fingerprint.dhcpServer = dhcp.leaseOption(linkName, QStringLiteral("dhcp-server-identifier"));
    fingerprint.dhcpDomain = dhcp.leaseOption(linkName, QStringLiteral("domain-name"));
    const NetworkManagerNetwork managed = NetworkOfDevice(linkName);
    fingerprint.ssid = managed.ssid;
    fingerprint.bssid = managed.bssid;
    if (!managed.dhcpServer.isEmpty()) {
        fingerprint.dhcpServer = managed.dhcpServer;
        fingerprint.dhcpDomain = managed.dhcpDomain;
    }
    return fingerprint;
}

} // namespace quillon
