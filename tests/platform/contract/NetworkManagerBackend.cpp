// The contract against the NetworkManager backend: every case runs in a private bed of its own
// (scripts/nm-bed.sh: the real NetworkManager, systemd-resolved and systemd-hostnamed on a
// private system bus, in private mount, network, UTS and PID namespaces). The adapter under
// test is the managed veth qa0; the starting state is the user's own connection "Wired start"
// on it, made with nmcli, a DHCP server answers behind qb0 when a case asks for one, and cases
// with printers get a private cupsd. The state is read from the kernel (`ip`), systemd-resolved
// (`resolvectl`), nmcli (which method the active connection has), smb.conf, the host name and
// `lpstat`, never through the backend. IPv6 is read from NetworkManager's own device and
// connection (nmcli); a router behind qb0 advertises kAdvertisedPrefix when a case asks for one.
#include "BackendFixture.h"
#include "MachineFiles.h"

#include "DhcpPeer.h"
#include "NetSandbox.h"
#include "PrivateCupsd.h"

#include "platform/choice/OnDemandNetworkManager.h"
#include "platform/linux/LinuxPlatform.h"

#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

namespace quillon::contract {

const char* const kBackendName = "networkmanager";

namespace {

using test::DhcpPeer;
using test::PrivateCupsd;
using test::Tool;

const char* const kInsideVariable = "QUILLON_NM_CONTRACT_BED";
const QString kLink = QStringLiteral("qa0");
const QString kPeer = QStringLiteral("qb0");
const QString kUsersConnection = QStringLiteral("Wired start");

// nmcli -g writes a colon in a value as "\:".
QString NmValue(const QStringList& arguments)
{
    return Tool(QStringList{QStringLiteral("nmcli"), QStringLiteral("-g")} + arguments)
        .trimmed()
        .replace(QStringLiteral("\\:"), QStringLiteral(":"));
}

QString DeviceValue(const QString& field)
{
    return NmValue({field, QStringLiteral("device"), QStringLiteral("show"), kLink});
}

// "Link 3 (qa0): 10.0.0.53 10.0.0.54" as its values.
QStringList ResolvedValues(const QString& what)
{
    return Tool({QStringLiteral("resolvectl"), what, kLink})
        .section(QLatin1Char(':'), 1)
        .simplified()
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// nmcli -g lists a field's values as "a | b".
QStringList NmValues(const QStringList& arguments)
{
    return NmValue(arguments).split(QStringLiteral(" | "), Qt::SkipEmptyParts);
}

Ipv6Mode ModeOfMethod(const QString& method)
{
    if (method == QLatin1String("manual") || method == QLatin1String("link-local"))
        return Ipv6Mode::Manual;
    if (method == QLatin1String("disabled"))
        return Ipv6Mode::Off;
    return Ipv6Mode::Automatic;
}

// The device's IPv6 as NetworkManager shows it: the method of the connection up, the global
// addresses, the default routes ("dst = ::/0, nh = fd77::1, mt = 7") and the name servers.
Ipv6State ReadIpv6(const QString& connectionUp)
{
    Ipv6State ipv6;
    if (!connectionUp.isEmpty())
        ipv6.mode =
            ModeOfMethod(NmValue({"ipv6.method", "connection", "show", "id", connectionUp}));
    for (const QString& address : NmValues({"IP6.ADDRESS", "device", "show", kLink}))
        if (!address.startsWith(QLatin1String("fe80:")))
            ipv6.addresses.push_back({address.section(QLatin1Char('/'), 0, 0),
                                      address.section(QLatin1Char('/'), 1).toInt(), std::nullopt,
                                      AddressFamily::Ipv6});
    for (const QString& route : NmValues({"IP6.ROUTE", "device", "show", kLink})) {
        QMap<QString, QString> fields;
        for (const QString& field : route.split(QStringLiteral(", ")))
            fields[field.section(QStringLiteral(" = "), 0, 0)] =
                field.section(QStringLiteral(" = "), 1);
        if (fields.value(QStringLiteral("dst")) == QLatin1String("::/0"))
            ipv6.gateways.push_back(
                {fields.value(QStringLiteral("nh")), fields.value(QStringLiteral("mt")).toUInt()});
    }
    ipv6.dnsServers = NmValues({"IP6.DNS", "device", "show", kLink});
    return ipv6;
}

// The nmcli arguments of the starting state's IPv6.
QStringList Ipv6Arguments(const Ipv6State& ipv6)
{
    if (ipv6.mode == Ipv6Mode::Off)
        return {"ipv6.method", "disabled"};
    if (ipv6.mode == Ipv6Mode::Automatic)
        return {"ipv6.method", "auto"};
    QStringList addresses;
    for (const IpAddress& address : ipv6.addresses)
        addresses << PrefixForm(address);
    QStringList routes;
    for (const IpGateway& gateway : ipv6.gateways)
        routes << QStringLiteral("::/0 %1 %2").arg(gateway.address).arg(gateway.metric);
    return {"ipv6.method",    addresses.isEmpty() ? "link-local" : "manual",
            "ipv6.addresses", addresses.join(','),
            "ipv6.routes",    routes.join(','),
            "ipv6.dns",       ipv6.dnsServers.join(',')};
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The user's connection as the starting state has it. NetworkManager takes no static
// configuration without an address, so an adapter without one has no connection up.
void WriteStart(const BackendState& s)
{
    Tool({"ip", "link", "add", kLink, "type", "veth", "peer", "name", kPeer});
    Tool({"ip", "link", "set", kPeer, "up"});
    Tool({"ip", "link", "set", kLink, "up"});
    ASSERT_TRUE(
        WaitFor([] { return DeviceValue("GENERAL.STATE").contains("disconnected"); }, 20000))
        << "NetworkManager did not take " << kLink.toStdString() << " under management";
    WriteMachineFiles(s);
    const AdapterState& a = s.adapter;
    if (a.addresses.empty()) {
        ASSERT_TRUE(a.gateways.empty() && !a.dnsServers && a.dnsDomain.isEmpty())
            << "NetworkManager holds no gateways or DNS for a link without an address";
        return;
    }
    QStringList addresses;
    for (const IpAddress& address : a.addresses)
        addresses << PrefixForm(address);
    QStringList routes;
    for (const IpGateway& gateway : a.gateways)
        routes << QStringLiteral("0.0.0.0/0 %1 %2").arg(gateway.address).arg(gateway.metric);
    Tool(QStringList{"nmcli", "connection", "add", "type", "ethernet", "ifname", kLink, "con-name",
                     kUsersConnection, "ipv4.method", "manual", "ipv4.addresses",
                     addresses.join(','), "ipv4.routes", routes.join(','), "ipv4.dns",
                     a.dnsServers.value_or(QStringList()).join(','), "ipv4.dns-search", a.dnsDomain}
         + Ipv6Arguments(a.ipv6.value_or(Ipv6State{})));
    Tool({"nmcli", "connection", "up", kUsersConnection});
}

class NetworkManagerBackend : public BackendFixture {
public:
    explicit NetworkManagerBackend(const StartingState& start)
    {
        StartPrinters(start.state, cups_);
        WriteStart(start.state);
        if (start.dhcpServer || start.routerAdvertisement)
            peer_ = std::make_unique<DhcpPeer>(
                kPeer, test::DhcpOffers{start.dhcpServer, start.routerAdvertisement});
        platform_ =
            std::make_unique<NetworkManagerAwarePlatform>(std::make_unique<LinuxPlatform>());
    }

    Platform& platform() override { return *platform_; }
    QString adapterId() const override { return QLatin1Char('{') + kLink + QLatin1Char('}'); }

    BackendState read() override
    {
        BackendState s;
        ReadMachineState(kLink, s);
        if (!QFile::exists(QStringLiteral("/sys/class/net/") + kLink))
            return s;
        // resolved lists the link's servers of both families together.
        QStringList ipv4Servers;
        for (const QString& server : ResolvedValues(QStringLiteral("dns")))
            if (!server.contains(QLatin1Char(':')))
                ipv4Servers << server;
        s.adapter.dnsServers = ServersOrNone(ipv4Servers);
        s.adapter.dnsDomain = ResolvedValues(QStringLiteral("domain")).value(0);
        // NetworkManager's own DHCP client runs for the connection that is up when its method
        // is auto.
        const QString up = DeviceValue(QStringLiteral("GENERAL.CONNECTION"));
        s.adapter.dhcp = !up.isEmpty()
            && NmValue({"ipv4.method", "connection", "show", "id", up}) == QLatin1String("auto");
        s.adapter.ipv6 = ReadIpv6(up);
        return s;
    }

    // NetworkManager answers a reapply before systemd-resolved has the new servers.
    BackendState settledRead() override
    {
        return readWhen([](const BackendState&) { return true; });
    }

    void removeAdapter() override { Tool({"ip", "link", "del", kLink}); }
    void disableAdapter() override { Tool({"ip", "link", "set", kLink, "down"}); }

private:
    std::unique_ptr<PrivateCupsd> cups_;
    std::unique_ptr<DhcpPeer> peer_;
    std::unique_ptr<NetworkManagerAwarePlatform> platform_;
};

// Outside: runs this binary again for the current test inside a bed of its own.
void RunInsideBed()
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the NetworkManager bed needs root";
    test::RunCurrentTestUnder({QStringLiteral("bash"),
                               QStringLiteral(QUILLON_SOURCE_DIR "/scripts/nm-bed.sh"),
                               QStringLiteral("daemons")},
                              kInsideVariable);
}

} // namespace

std::unique_ptr<BackendFixture> StartBackend(const StartingState& start)
{
    if (qEnvironmentVariable(kInsideVariable) != QLatin1String("1")) {
        RunInsideBed();
        return nullptr;
    }
    auto backend = std::make_unique<NetworkManagerBackend>(start);
    if (testing::Test::HasFatalFailure())
        return nullptr;
    return backend;
}

} // namespace quillon::contract
