/*
 * Takes one snapshot of the machine's links, addresses, routes and DNS settings and turns it into
 * one adapter object per link. Connect() reads the kernel tables once over a single netlink
 * socket, then picks out each link's share by its index, so the adapters describe the same moment.
 * The adapters hold a common services object for DNS, DHCP and Samba. The other two methods need
 * no earlier Connect(): one turns a braced setting ID into a connection name, the other writes the
 * WINS servers into smb.conf.
 */
#include "platform/linux/LinuxAdapterConfigService.h"

#include "platform/PlatformError.h"
#include "platform/linux/DeviceDescription.h"
#include "platform/linux/LinuxAdapterConfig.h"
#include "platform/linux/dns/ResolvConfDns.h"
#include "platform/linux/dns/ResolvedDns.h"
#include "platform/linux/identity/SambaConfig.h"
#include "platform/linux/netlink/Ipv6Link.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/system/NetworkManagerNames.h"
#include "platform/linux/system/RuntimeFolder.h"
#include "platform/linux/system/SystemBus.h"
#include "validation/Ipv4Text.h"

#include <cerrno>

namespace quillon {

namespace {

const QString kUnknownConnection = QStringLiteral("[?]");

// Chosen anew at each Connect(), so resolved starting or stopping in between is noticed by the
// next one.
std::unique_ptr<DnsConfiguration> DnsOfThisSystem(const QString& resolvConfPath,
                                                  const QString& runtimeFolder)
{
    if (auto bus = SystemBusWith(QStringLiteral("org.freedesktop.resolve1")))
        return std::make_unique<ResolvedDns>(*bus);
    return std::make_unique<ResolvConfDns>(resolvConfPath, runtimeFolder,
                                           DhcpClients(runtimeFolder));
}

} // namespace

LinuxAdapterConfigService::LinuxAdapterConfigService(QString resolvConfPath, QString sambaConfPath)
    : resolvConfPath_(std::move(resolvConfPath)), sambaConfPath_(std::move(sambaConfPath))
{
}

AdapterConfigList LinuxAdapterConfigService::Connect()
{
    NetlinkSocket socket;
    const std::vector<LinkRecord> links = ReadLinks(socket);
    const std::vector<AddressRecord> addresses = ReadAddresses(socket);
    const std::vector<RouteRecord> routes = ReadDefaultRoutes(socket);
    const std::vector<Ipv6AddressRecord> ipv6Addresses = ReadIpv6Addresses(socket);
    const std::vector<Ipv6GatewayRecord> ipv6Routes = ReadIpv6DefaultGateways(socket);

    const QString runtimeFolder = RuntimeFolder();
    auto services = std::make_shared<LinuxNetworkServices>(
        LinuxNetworkServices{DnsOfThisSystem(resolvConfPath_, runtimeFolder),
                             DhcpClients(runtimeFolder), SambaConfig(sambaConfPath_)});
    const DeviceDescription devices;

    AdapterConfigList configs;
    for (const LinkRecord& link : links) {
        const LinkName name{link.index, link.name};
        // The values are matched to LinkConfiguration's fields by position, so their order here
        // must follow the struct's.
        LinkConfiguration state{link,
                                devices.model(link),
                                devices.driver(link),
                                OfLink(addresses, link.index),
                                OfLink(routes, link.index),
                                services->dhcp.manages(link.name),
                                services->dns->servers(name),
                                services->dns->domain(name),
                                Ipv6StateOfLink(ReadIpv6Switches(link.name),
                                                OfLink(ipv6Addresses, link.index),
                                                OfLink(ipv6Routes, link.index))};
        // Ipv6StateOfLink gets only the kernel's switches, addresses and routes, so the IPv6 name
        // servers are filled in from the DNS side.
        state.ipv6.dnsServers = services->dns->ipv6Servers(name);
        configs.push_back(std::make_unique<LinuxAdapterConfig>(std::move(state), services));
    }
    return configs;
}

QString LinuxAdapterConfigService::ConnectionName(const QString& settingId) const
{
    // The shortest valid ID is one character in braces; "{}" would leave an empty interface name.
    if (settingId.size() < 3 || !settingId.startsWith(QLatin1Char('{'))
        || !settingId.endsWith(QLatin1Char('}')))
        return kUnknownConnection;
    // "{eth0}" has six characters, so four are taken from position 1: "eth0".
    const QString interfaceName = settingId.mid(1, settingId.size() - 2);
    const QString connection = ActiveConnectionName(interfaceName);
    return connection.isEmpty() ? interfaceName : connection;
}

void LinuxAdapterConfigService::WriteNameServerList(const QString&, const QStringList& servers)
{
    QStringList entries;
    for (const QString& server : servers) {
        if (server.trimmed().isEmpty())
            continue;
        // Only addresses reach the file: any other text could add parameters of its own.
        const std::optional<std::uint32_t> address = ParseIpv4(server.trimmed());
        // The whole list is parsed before smb.conf is touched, so one bad entry leaves the file as
        // it was.
        if (!address)
            throw PlatformError("REG_MULTI_SZ Write Error (2)");
        entries << FormatIpv4(*address);
    }
    // The result is an errno value. A path that is missing or may not be written gives message
    // (1), any other failure (2).
    switch (SambaConfig(sambaConfPath_)
                .setGlobalValue(QStringLiteral("wins server"), entries.join(QLatin1Char(' ')))) {
    case 0:
        return;
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EROFS:
        throw PlatformError("REG_MULTI_SZ Write Error (1)");
    default:
        throw PlatformError("REG_MULTI_SZ Write Error (2)");
    }
}

} // namespace quillon
