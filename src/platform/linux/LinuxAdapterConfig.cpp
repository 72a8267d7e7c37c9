#include "platform/linux/LinuxAdapterConfig.h"

#include "platform/Ipv6StateCheck.h"
#include "platform/linux/LinuxNetworkFingerprints.h"
#include "platform/linux/netlink/Ipv4Changes.h"
#include "platform/linux/netlink/Ipv6Link.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/RouterFlags.h"
#include "platform/linux/netlink/StaticInput.h"
#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"
#include "validation/Names.h"

#include <QRegularExpression>

#include <cerrno>

namespace quillon {

namespace {

const QString kWinsServer = QStringLiteral("wins server");

// Takes the errno value that setGlobalValue returns, 0 meaning written. An errno not named here,
// such as ENOSPC or EROFS, becomes ConfigStoreError.
ResultCode ResultOfSambaWrite(int error)
{
    switch (error) {
    case 0:
        return rc::Done;
    case EACCES:
    case EPERM:
        return rc::AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return rc::NotFound;
    default:
        return rc::ConfigStoreError;
    }
}

} // namespace

LinuxAdapterConfig::LinuxAdapterConfig(LinkConfiguration state,
                                       std::shared_ptr<LinuxNetworkServices> services)
    : state_(std::move(state)), services_(std::move(services))
{
}

QString LinuxAdapterConfig::SettingID() const
{
    // Link "eth0" gives "{eth0}"; ConnectionName in the service relies on these braces to get the
    // name back.
    return QLatin1Char('{') + state_.link.name + QLatin1Char('}');
}

QString LinuxAdapterConfig::MACAddress() const
{
    return MacText(state_.link.hardwareAddress);
}

QString LinuxAdapterConfig::ServiceName() const
{
    return state_.driver;
}

AdapterName LinuxAdapterConfig::Name() const
{
    const QString model = state_.model.isEmpty() ? state_.link.name : state_.model;
    return {static_cast<std::uint32_t>(state_.link.index), model};
}

bool LinuxAdapterConfig::IPEnabled() const
{
    return state_.link.up;
}

bool LinuxAdapterConfig::DHCPEnabled() const
{
    return state_.dhcpEnabled;
}

QString LinuxAdapterConfig::WINSPrimaryServer() const
{
    // value() gives "" when the list is too short, so a missing server needs no check here.
    return WinsServers().value(0);
}

QString LinuxAdapterConfig::WINSSecondaryServer() const
{
    return WinsServers().value(1);
}

QStringList LinuxAdapterConfig::WinsServers() const
{
    return services_->samba.globalValue(kWinsServer)
        .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

ResultCode LinuxAdapterConfig::EnableStatic(const QStringList& addresses, const QStringList& masks)
{
    const auto parsed = ParseStaticAddresses(addresses, masks);
    if (parsed.result != rc::Done)
        return parsed.result;
    // Stopping the client comes first, and a failure there returns before any address is touched.
    return onCurrentLink([&](NetlinkSocket& socket, const LinkName& link) {
        // A DHCP client left running would put its lease back at the next renewal.
        if (const ResultCode stopped = services_->dhcp.stop(link.name))
            return stopped;
        return MakeAddressesExactly(socket, link.index, parsed.records);
    });
}

ResultCode LinuxAdapterConfig::SetGateways(const QStringList& gateways,
                                           const std::optional<QStringList>& metrics)
{
    const auto parsed = ParseGateways(gateways, metrics);
    if (parsed.result != rc::Done)
        return parsed.result;
    // Whether a DHCP client manages the link is asked now, because state_.dhcpEnabled dates from
    // connect time and EnableStatic or EnableDHCP may have changed it since.
    return onCurrentLink([&](NetlinkSocket& socket, const LinkName& link) {
        return MakeDefaultRoutesExactly(socket, link.index, parsed.records,
                                        services_->dhcp.manages(link.name));
    });
}

ResultCode LinuxAdapterConfig::EnableDHCP()
{
    return onCurrentLink([&](NetlinkSocket& socket, const LinkName& link) {
        // A link already under a client is left alone; going on would clear the address its lease
        // brought.
        if (services_->dhcp.manages(link.name))
            return rc::Done;
        // Checked before the addresses are cleared, or the link would lose them with no client to
        // bring another.
        if (!services_->dhcp.installed())
            return rc::DHCPServiceFailed;
        // The static addresses go, as they would on any adapter switched to DHCP; the lease
        // brings the new one.
        if (const ResultCode cleared = MakeAddressesExactly(socket, link.index, {}))
            return cleared;
        return services_->dhcp.start(link.name);
    });
}

ResultCode LinuxAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    if (servers)
        if (const ResultCode checked = CheckServers(*servers))
            return checked;
    return onCurrentLink([&](NetlinkSocket&, const LinkName& link) {
        return servers ? services_->dns->setServers(link, NormalAddresses(*servers))
                       : services_->dns->useAutomaticServers(link);
    });
}

ResultCode LinuxAdapterConfig::SetDNSDomain(const QString& domain)
{
    // An empty domain is accepted without the name check and handed on as it is.
    if (!domain.isEmpty() && !IsValidDomainName(domain))
        return rc::InvalidDomainName;
    return onCurrentLink([&](NetlinkSocket&, const LinkName& link) {
        return services_->dns->setDomain(link, domain);
    });
}

ResultCode LinuxAdapterConfig::SetWINSServer(const QString& primary, const QString& secondary)
{
    QStringList servers;
    for (const QString& server : {primary.trimmed(), secondary.trimmed()})
        if (!server.isEmpty())
            servers << server;
    if (const ResultCode checked = CheckServers(servers))
        return checked;
    // smb.conf is the machine's, but the call is the adapter's: one that vanished changes nothing.
    return onCurrentLink([&](NetlinkSocket&, const LinkName&) {
        return ResultOfSambaWrite(services_->samba.setGlobalValue(
            kWinsServer, NormalAddresses(servers).join(QLatin1Char(' '))));
    });
}

AdapterState LinuxAdapterConfig::ReadState() const
{
    AdapterState state;
    state.dhcp = state_.dhcpEnabled;
    for (const AddressRecord& a : state_.addresses)
        state.addresses.push_back({FormatIpv4(a.address), a.prefixLength,
                                   a.broadcast ? FormatIpv4(*a.broadcast) : QString()});
    for (const RouteRecord& r : state_.gateways)
        state.gateways.push_back({FormatIpv4(r.gateway), r.priority, r.protocol});
    state.dnsServers = state_.dnsServers;
    state.dnsDomain = state_.dnsDomain;
    state.ipv6 = state_.ipv6;
    return state;
}

ResultCode LinuxAdapterConfig::PutIpv6(const Ipv6State& wanted)
{
    if (const ResultCode checked = CheckIpv6State(wanted))
        return checked;
    QStringList servers;
    for (const QString& server : wanted.dnsServers)
        servers << *UsableIpv6Address(server);
    return onCurrentLink([&](NetlinkSocket& socket, const LinkName& link) {
        // Ours first, so that it puts no lease back once the addresses are made.
        if (wanted.mode != Ipv6Mode::Automatic)
            if (const ResultCode stopped = services_->dhcp.stopIpv6(link.name))
                return stopped;
        if (const ResultCode put = PutIpv6Addressing(socket, link.index, link.name, wanted))
            return put;
        if (wanted.mode == Ipv6Mode::Automatic) {
            if (const ResultCode asked = followRouterOnDhcpv6(socket, link))
                return asked;
            // As for IPv4: automatic DNS is the lease's, which its client also writes at renewal.
            if (servers.isEmpty())
                servers = services_->dhcp.ipv6LeaseNameServers(link.name);
        }
        if (services_->dns->ipv6Servers(link) == servers)
            return rc::Done;
        return services_->dns->setIpv6Servers(link, servers);
    });
}

ResultCode LinuxAdapterConfig::followRouterOnDhcpv6(NetlinkSocket& socket,
                                                    const LinkName& link) const
{
    // The link has just asked its routers; a router that answers does so within a second or so.
    // Without an answer in that time we leave the DHCPv6 client as it is rather than hold up the
    // activation: a later activation, with the router's answer known, starts it.
    constexpr int kAdvertisementWait = 3000;
    const std::optional<RouterFlags> flags =
        AwaitRouterAdvertisement(socket, link.index, kAdvertisementWait);
    if (!flags)
        return rc::Done;
    if (flags->managed)
        return services_->dhcp.startIpv6(link.name, Dhcpv6Kind::Stateful);
    if (flags->otherConfiguration)
        return services_->dhcp.startIpv6(link.name, Dhcpv6Kind::Stateless);
    return services_->dhcp.stopIpv6(link.name);
}

ResultCode LinuxAdapterConfig::PutAddressing(const AdapterState& wanted)
{
    std::vector<AddressRecord> addresses;
    for (const IpAddress& a : wanted.addresses) {
        const auto address = ParseIpv4(a.address);
        const auto broadcast =
            a.broadcast && !a.broadcast->isEmpty() ? ParseIpv4(*a.broadcast) : std::nullopt;
        if (!address || a.prefixLength < 0 || a.prefixLength > 32
            || (a.broadcast && !a.broadcast->isEmpty() && !broadcast))
            return rc::InvalidIPAddress;
        addresses.push_back({0, *address, a.prefixLength, broadcast, a.broadcast.has_value()});
    }
    std::vector<RouteRecord> routes;
    for (const IpGateway& g : wanted.gateways) {
        const auto gateway = ParseIpv4(g.address);
        if (!gateway || g.origin < 0 || g.origin > 255)
            return rc::InvalidGateway;
        routes.push_back({0, *gateway, g.metric, static_cast<std::uint8_t>(g.origin)});
    }
    // A client started afresh brings the lease's addresses and routes itself.
    if (wanted.dhcp && !services_->dhcp.manages(state_.link.name))
        return EnableDHCP();
    return onCurrentLink([&](NetlinkSocket& socket, const LinkName& link) {
        // A client that runs still holds the lease and its routes: only the routes added
        // beside it go.
        if (wanted.dhcp)
            return MakeDefaultRoutesExactly(socket, link.index, routes, true);
        if (const ResultCode stopped = services_->dhcp.stop(link.name))
            return stopped;
        if (const ResultCode made = MakeAddressesExactly(socket, link.index, addresses))
            return made;
        return MakeDefaultRoutesExactly(socket, link.index, routes, false);
    });
}

// The link is matched by name and its index taken anew, since an interface removed and created
// again under its name gets another index. The socket lives only for this call, so a change must
// not keep the reference.
ResultCode LinuxAdapterConfig::onCurrentLink(
    const std::function<ResultCode(NetlinkSocket&, const LinkName&)>& change) const
{
    NetlinkSocket socket;
    const auto link = CurrentLinkByName(socket, state_.link.name);
    if (!link)
        return rc::NotFound;
    // A link taken down reports IP as not enabled, so it is not configured, like a disabled
    // adapter.
    if (!link->up)
        return rc::IPNotEnabled;
    return change(socket, LinkName{link->index, state_.link.name});
}

} // namespace quillon
