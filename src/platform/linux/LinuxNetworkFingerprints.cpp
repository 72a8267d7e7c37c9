#include "platform/linux/LinuxNetworkFingerprints.h"

#include "platform/PlatformError.h"
#include "platform/linux/DhcpClients.h"
#include "platform/linux/Ipv4Text.h"
#include "platform/linux/NetlinkSocket.h"
#include "platform/linux/NetlinkState.h"
#include "platform/linux/NetworkManagerNames.h"
#include "platform/linux/RuntimeFolder.h"

#include <QStringList>

#include <algorithm>

namespace quillon {

namespace {

// Long enough for an ARP answer on any working link, short enough for the tray to stay quick.
constexpr int kResolveMs = 1000;

struct KernelNetwork {
    int linkIndex = 0;
    QString gateway;
    QString router6;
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
    if (const auto routers = OfLink(ReadIpv6DefaultGateways(socket), link->index); !routers.empty())
        network.router6 = routers.front().gateway;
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

// A router that advertised itself on the link, for a link that has no IPv6 default route (its
// advertisements may say it is no default router) but heard one.
const NeighbourRecord* AdvertisedRouter(const std::vector<NeighbourRecord>& neighbours,
                                        int linkIndex)
{
    const auto found = std::find_if(neighbours.begin(), neighbours.end(), [&](const auto& entry) {
        return entry.linkIndex == linkIndex && entry.router
            && entry.address.startsWith(QLatin1String("fe80:"));
    });
    return found == neighbours.end() ? nullptr : &*found;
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
    const NeighbourRecord* router = network->router6.isEmpty()
        ? AdvertisedRouter(neighbours, network->linkIndex)
        : NeighbourOf(neighbours, network->linkIndex, network->router6);
    fingerprint.router6 = router ? router->address : network->router6;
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
