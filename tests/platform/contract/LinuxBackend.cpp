// The contract against the Linux backend: every case runs in a private machine of its own (user,
// mount, network and UTS namespaces, two veth pairs), the adapter under test is qa0, a DHCP
// server answers behind qb0 when a case asks for one, and cases with printers get a private
// cupsd. The state is read from the kernel (`ip`, the link's IPv6 switches under /proc/sys),
// resolv.conf, smb.conf, the host name and `lpstat`, never through the backend.
#include "BackendFixture.h"
#include "MachineFiles.h"

#include "DhcpPeer.h"
#include "KernelState.h"
#include "NetSandbox.h"
#include "PrivateCupsd.h"

#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/LinuxPlatform.h"

#include <QFile>

namespace quillon::contract {

const char* const kBackendName = "linux";

namespace {

using test::DhcpPeer;
using test::NetSandbox;
using test::PrivateCupsd;
using test::PrivateNetwork;
using test::Tool;

const QString kLink = QStringLiteral("qa0");
const QString kResolvConf = QStringLiteral("/etc/resolv.conf");

QString SwitchPath(const char* name)
{
    return QStringLiteral("/proc/sys/net/ipv6/conf/%1/%2").arg(kLink, QLatin1String(name));
}

// The link's switches for the mode, then a Manual state's addresses and routes.
void WriteIpv6Start(const Ipv6State& ipv6)
{
    const bool manual = ipv6.mode == Ipv6Mode::Manual;
    NetSandbox::writeFile(SwitchPath("accept_ra"), manual ? "0" : "1");
    NetSandbox::writeFile(SwitchPath("autoconf"), manual ? "0" : "1");
    NetSandbox::writeFile(SwitchPath("disable_ipv6"), ipv6.mode == Ipv6Mode::Off ? "1" : "0");
    if (!manual)
        return;
    for (const IpAddress& address : ipv6.addresses)
        Tool({"ip", "-6", "addr", "add", PrefixForm(address), "dev", kLink, "nodad"});
    for (const IpGateway& gateway : ipv6.gateways)
        Tool({"ip", "-6", "route", "add", "default", "via", gateway.address, "dev", kLink, "metric",
              QString::number(gateway.metric)});
}

// The mode from the link's switches as the backend names them, the global addresses and ::/0
// routes as `ip -6` lists them, the IPv6 servers of resolv.conf.
Ipv6State KernelIpv6(const QString& resolvConf)
{
    Ipv6State ipv6;
    const QStringList switches = test::KernelIpv6Switches(kLink).split(QLatin1Char(' '));
    const auto value = [&](const char* name) {
        return switches.value(switches.indexOf(QLatin1String(name)) + 1).toInt();
    };
    if (value("disable_ipv6") != 0)
        ipv6.mode = Ipv6Mode::Off;
    else if (value("accept_ra") == 0 || value("autoconf") == 0)
        ipv6.mode = Ipv6Mode::Manual;
    // "2001:db8::5/64 dynamic" and "fe80::1 metric 1024 proto static".
    for (const QString& address : test::KernelIpv6Addresses(kLink)) {
        const QString local = address.section(QLatin1Char(' '), 0, 0);
        ipv6.addresses.push_back({local.section(QLatin1Char('/'), 0, 0),
                                  local.section(QLatin1Char('/'), 1, 1).toInt(), std::nullopt,
                                  AddressFamily::Ipv6});
    }
    for (const QString& route : test::KernelIpv6DefaultRoutes(kLink))
        ipv6.gateways.push_back({route.section(QLatin1Char(' '), 0, 0),
                                 route.section(QLatin1Char(' '), 2, 2).toUInt()});
    for (const QString& server : ValuesOf(resolvConf, QStringLiteral("nameserver\\s")))
        if (server.contains(QLatin1Char(':')))
            ipv6.dnsServers << server;
    return ipv6;
}

void WriteStart(const BackendState& s)
{
    for (const IpAddress& address : s.adapter.addresses)
        Tool({"ip", "addr", "add", PrefixForm(address), "dev", kLink});
    for (const IpGateway& gateway : s.adapter.gateways)
        Tool({"ip", "route", "add", "default", "via", gateway.address, "dev", kLink, "metric",
              QString::number(gateway.metric)});

    if (s.adapter.ipv6)
        WriteIpv6Start(*s.adapter.ipv6);

    QByteArray resolvConf;
    QStringList servers = s.adapter.dnsServers.value_or(QStringList());
    if (s.adapter.ipv6)
        servers += s.adapter.ipv6->dnsServers;
    for (const QString& server : servers)
        resolvConf += "nameserver " + server.toUtf8() + '\n';
    if (!s.adapter.dnsDomain.isEmpty())
        resolvConf += "search " + s.adapter.dnsDomain.toUtf8() + '\n';
    // A symbolic link to a resolver's stub in /run would point into nothing here.
    QFile::remove(kResolvConf);
    NetSandbox::writeFile(kResolvConf, resolvConf);
    WriteMachineFiles(s);
}

class LinuxBackend : public BackendFixture {
public:
    explicit LinuxBackend(const StartingState& start)
    {
        WriteStart(start.state);
        if (start.dhcpServer || start.routerAdvertisement)
            peer_ = std::make_unique<DhcpPeer>(
                QStringLiteral("qb0"), test::DhcpOffers{true, start.routerAdvertisement});
        platform_ = std::make_unique<LinuxPlatform>();
    }

    Platform& platform() override { return *platform_; }
    QString adapterId() const override { return QLatin1Char('{') + kLink + QLatin1Char('}'); }

    BackendState read() override
    {
        BackendState s;
        ReadMachineState(kLink, s);
        // Whether a DHCP client runs for the link has no other witness than the backend.
        for (const auto& adapter : LinuxAdapterConfigService().Connect())
            if (adapter->SettingID() == adapterId())
                s.adapter.dhcp = adapter->DHCPEnabled();
        const QString resolvConf = NetSandbox::readFile(kResolvConf);
        QStringList ipv4Servers;
        for (const QString& server : ValuesOf(resolvConf, QStringLiteral("nameserver\\s")))
            if (!server.contains(QLatin1Char(':')))
                ipv4Servers << server;
        s.adapter.dnsServers = ServersOrNone(ipv4Servers);
        s.adapter.dnsDomain = ValuesOf(resolvConf, QStringLiteral("search\\s")).value(0);
        if (QFile::exists(QStringLiteral("/sys/class/net/") + kLink))
            s.adapter.ipv6 = KernelIpv6(resolvConf);
        return s;
    }

    void removeAdapter() override { Tool({"ip", "link", "del", kLink}); }
    void disableAdapter() override { Tool({"ip", "link", "set", kLink, "down"}); }

private:
    PrivateNetwork network_;
    std::unique_ptr<DhcpPeer> peer_;
    std::unique_ptr<LinuxPlatform> platform_;
};

// Outside the namespaces: the printers' scheduler, which must run as the real root and so cannot
// start inside, then the case itself inside.
void RunInside(const StartingState& start)
{
    std::unique_ptr<PrivateCupsd> cups;
    StartPrinters(start.state, cups);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;
    PrivateNetwork::runCurrentTestInside();
}

} // namespace

std::unique_ptr<BackendFixture> StartBackend(const StartingState& start)
{
    if (!PrivateNetwork::inside()) {
        RunInside(start);
        return nullptr;
    }
    return std::make_unique<LinuxBackend>(start);
}

} // namespace quillon::contract
