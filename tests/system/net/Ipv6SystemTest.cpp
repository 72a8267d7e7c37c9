// The Linux backend's IPv6 against the kernel in a private machine: the link's switches under
// /proc/sys, its addresses and ::/0 routes (read with `ip -6`), resolv.conf beside the IPv4
// servers, and a real router advertisement from dnsmasq behind qb0.
#include "DhcpPeer.h"
#include "KernelState.h"
#include "NetSandbox.h"

#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/system/DhcpClients.h"
#include "platform/linux/system/RuntimeFolder.h"

#include "support/QStringPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <functional>

namespace quillon::test {
namespace {

const QString kResolvConf = QStringLiteral("/etc/resolv.conf");
// accept_ra 0 ignores router advertisements, and autoconf 0 makes no addresses from advertised
// prefixes.
const QString kManualSwitches = QStringLiteral("disable_ipv6 0 accept_ra 0 autoconf 0");
// Also what an untouched link shows, which the test of refused values relies on.
const QString kAutomaticSwitches = QStringLiteral("disable_ipv6 0 accept_ra 1 autoconf 1");

// Connects afresh on each call, so a config reflects the system as it is now. The service is a
// temporary that is gone when the caller uses the config. A missing link records a failure and
// gives null.
std::unique_ptr<AdapterConfig> Adapter(const QString& link)
{
    for (auto& config : LinuxAdapterConfigService().Connect())
        if (config->SettingID() == QLatin1Char('{') + link + QLatin1Char('}'))
            return std::move(config);
    ADD_FAILURE() << "no adapter " << link.toStdString();
    return nullptr;
}

// Polls every 100 ms for up to 30 seconds, with the condition tried before the clock. It only
// reports the timeout, and the caller turns it into a failure.
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000)
            return false;
        QThread::msleep(100);
    }
    return true;
}

IpAddress Address(const QString& address, int prefixLength)
{
    return {address, prefixLength, std::nullopt, AddressFamily::Ipv6};
}

// The valid state that the tests apply, vary and compare with what is read back, so its addresses
// are spelled and ordered as the kernel listing is expected to give them. The gateway is
// link-local and so reachable without sharing a prefix with either address. Its explicit metric of
// 100 reads back unchanged.
Ipv6State Manual()
{
    Ipv6State state;
    state.mode = Ipv6Mode::Manual;
    state.addresses = {Address("2001:db8:0:1::5", 64), Address("fd00::5", 128)};
    state.gateways = {{"fe80::1", 100}};
    state.dnsServers = {"2001:db8::53"};
    return state;
}

using Ipv6System = NetSandbox;

TEST_F(Ipv6System, ManualPutsExactlyItsAddressesRouteAndServersAndLeavesIpv4)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.1.0.1", "dev", "qa0"});
    // Of the two addresses present beforehand, 2001:db8:0:9::9 is not in the state and must go,
    // while 2001:db8:0:1::5 is and must end up there exactly once. The default route through
    // fe80::99 must give way too.
    Tool({"ip", "-6", "addr", "add", "2001:db8:0:9::9/64", "dev", "qa0", "nodad"});
    Tool({"ip", "-6", "addr", "add", "2001:db8:0:1::5/64", "dev", "qa0", "nodad"});
    Tool({"ip", "-6", "route", "add", "default", "via", "fe80::99", "dev", "qa0"});
    writeFile(kResolvConf, "nameserver 10.0.0.53\nnameserver fd00::99\noptions edns0\n");

    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    EXPECT_EQ(KernelIpv6Switches("qa0"), kManualSwitches);
    EXPECT_EQ(KernelIpv6Addresses("qa0"), (QStringList{"2001:db8:0:1::5/64", "fd00::5/128"}));
    EXPECT_EQ(KernelIpv6DefaultRoutes("qa0"), QStringList{"fe80::1 metric 100 proto static"});
    EXPECT_EQ(readFile(kResolvConf),
              "nameserver 10.0.0.53\nnameserver 2001:db8::53\noptions edns0\n");
    EXPECT_EQ(KernelAddresses("qa0"), QStringList{"10.1.0.5/24"});
    EXPECT_EQ(KernelDefaultRoutes("qa0"), QStringList{"10.1.0.1 metric 0"});
    EXPECT_TRUE(KernelIpv6Addresses("qa1").isEmpty()) << "the other link is not touched";

    const AdapterState read = Adapter("qa0")->ReadState();
    ASSERT_TRUE(read.ipv6);
    // The whole state survives the round trip: mode, both addresses with their prefix lengths, the
    // gateway with its metric, and the server.
    EXPECT_EQ(*read.ipv6, Manual());
    EXPECT_EQ(read.dnsServers, QStringList{"10.0.0.53"}) << "IPv4 servers only";

    // Metric 0 is the kernel's own; the same state again changes nothing.
    Ipv6State systemMetric = Manual();
    systemMetric.gateways = {{"fe80::1", 0}};
    ASSERT_EQ(Adapter("qa0")->PutIpv6(systemMetric), rc::Done);
    ASSERT_EQ(Adapter("qa0")->PutIpv6(systemMetric), rc::Done);
    // The kernel's default metric for an IPv6 route is 1024, so a requested 0 reads back as 1024.
    // The single entry also shows that the earlier metric 100 route went and that the second call
    // added no duplicate.
    EXPECT_EQ(KernelIpv6DefaultRoutes("qa0"), QStringList{"fe80::1 metric 1024 proto static"});

    // A gateway on none of the link's networks is the kernel's to refuse.
    Ipv6State offLink = Manual();
    // The link's own networks are 2001:db8:0:1::/64 and fd00::5/128. 2001:db9::1 is in neither
    // and, unlike fe80::1, is not link-local, so no next hop can be resolved.
    offLink.gateways = {{"2001:db9::1", 0}};
    EXPECT_EQ(Adapter("qa0")->PutIpv6(offLink), rc::InvalidGateway);
}

// Both families share one resolv.conf, so each setter has to rewrite its own lines and carry the
// other's over.
TEST_F(Ipv6System, EachFamilysDnsServersStayWhenTheOtherIsSet)
{
    QUILLON_IN_SANDBOX();
    writeFile(kResolvConf, "nameserver 10.0.0.53\n");
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    ASSERT_EQ(Adapter("qa0")->SetDNSServerSearchOrder(QStringList{"9.9.9.9", "1.1.1.1"}), rc::Done);
    EXPECT_EQ(readFile(kResolvConf),
              "nameserver 9.9.9.9\nnameserver 1.1.1.1\nnameserver 2001:db8::53\n");
    // A default state is Automatic and names no servers. With no router here to supply any, the
    // IPv6 line goes and the two IPv4 lines stay.
    Ipv6State automatic;
    ASSERT_EQ(Adapter("qa0")->PutIpv6(automatic), rc::Done);
    EXPECT_EQ(readFile(kResolvConf), "nameserver 9.9.9.9\nnameserver 1.1.1.1\n");
    const AdapterState read = Adapter("qa0")->ReadState();
    EXPECT_EQ(read.dnsServers, (QStringList{"9.9.9.9", "1.1.1.1"}));
    ASSERT_TRUE(read.ipv6);
    EXPECT_TRUE(read.ipv6->dnsServers.isEmpty());
}

TEST_F(Ipv6System, OffDisablesIpv6OnTheLinkAloneAndReadsBackOff)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    Ipv6State off;
    off.mode = Ipv6Mode::Off;
    ASSERT_EQ(Adapter("qa0")->PutIpv6(off), rc::Done);
    // Only the first switch is compared, as accept_ra and autoconf have no effect while IPv6 is
    // disabled.
    EXPECT_TRUE(KernelIpv6Switches("qa0").startsWith("disable_ipv6 1 "));
    EXPECT_TRUE(KernelIpv6Addresses("qa0").isEmpty());
    EXPECT_TRUE(KernelIpv6DefaultRoutes("qa0").isEmpty());
    EXPECT_EQ(KernelAddresses("qa0"), QStringList{"10.1.0.5/24"});
    EXPECT_TRUE(KernelIpv6Switches("qa1").startsWith("disable_ipv6 0 "));
    const AdapterState read = Adapter("qa0")->ReadState();
    ASSERT_TRUE(read.ipv6);
    EXPECT_EQ(read.ipv6->mode, Ipv6Mode::Off);

    // Manual again brings IPv6 back with the profile's addresses.
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    // The kernel takes no IPv6 address on a link where IPv6 is disabled, so disable_ipv6 has to
    // return to 0 before the addresses are added.
    EXPECT_EQ(KernelIpv6Switches("qa0"), kManualSwitches);
    EXPECT_EQ(KernelIpv6Addresses("qa0"), (QStringList{"2001:db8:0:1::5/64", "fd00::5/128"}));
}

// From a static IPv6 to the router's: the link asks at once, makes its address of the advertised
// prefix and takes the router as its default; the static address and route are gone.
TEST_F(Ipv6System, AutomaticTakesTheRoutersAdvertisement)
{
    QUILLON_IN_SANDBOX();
    // Leases and plain advertisements, without stateful DHCPv6: the address has to come from the
    // prefix alone.
    DhcpPeer router(QStringLiteral("qb0"), DhcpOffers{true, true});
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    // That nothing happens cannot be polled for, so the router gets a fixed time in which its
    // advertisements could arrive. Whatever qa0 took before Manual must be gone as well.
    QThread::msleep(1500);
    EXPECT_EQ(KernelIpv6Addresses("qa0"), (QStringList{"2001:db8:0:1::5/64", "fd00::5/128"}))
        << "a Manual link takes nothing from the router";

    ASSERT_EQ(Adapter("qa0")->PutIpv6(Ipv6State{}), rc::Done);
    EXPECT_EQ(KernelIpv6Switches("qa0"), kAutomaticSwitches);
    ASSERT_TRUE(WaitFor([] {
        const QStringList addresses = KernelIpv6Addresses("qa0");
        // An advertised prefix of 64 bits gives a dynamic /64 address. The size of 1 shows that
        // both static addresses were removed, and the one route that the static default went too.
        return addresses.size() == 1 && addresses[0].startsWith("fd77::")
            && addresses[0].endsWith("/64 dynamic") && KernelIpv6DefaultRoutes("qa0").size() == 1;
    })) << KernelIpv6Addresses("qa0").join(", ").toStdString()
        << " / " << KernelIpv6DefaultRoutes("qa0").join(", ").toStdString();
    const QString route = KernelIpv6DefaultRoutes("qa0").front();
    // Routers advertise from their link-local address, so that is the next hop. `proto ra` marks a
    // route the kernel made from an advertisement.
    EXPECT_TRUE(route.startsWith("fe80::") && route.endsWith(" proto ra")) << route.toStdString();

    const AdapterState read = Adapter("qa0")->ReadState();
    ASSERT_TRUE(read.ipv6);
    EXPECT_EQ(read.ipv6->mode, Ipv6Mode::Automatic);
    ASSERT_EQ(read.ipv6->addresses.size(), 1u);
    EXPECT_TRUE(read.ipv6->addresses[0].address.startsWith("fd77::"));

    // Manual again: the router's address and route go with its advertisements.
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    EXPECT_EQ(KernelIpv6Addresses("qa0"), (QStringList{"2001:db8:0:1::5/64", "fd00::5/128"}));
    EXPECT_EQ(KernelIpv6DefaultRoutes("qa0"), QStringList{"fe80::1 metric 100 proto static"});
}

// A router with the M flag: Automatic starts a DHCPv6 client beside the link's IPv4 one, whose
// address and name server read back; Manual ends it and its address. Neither family's change
// ends the other's client.
TEST_F(Ipv6System, AutomaticLeasesFromAStatefulDhcpv6RouterBesideIpv4Dhcp)
{
    QUILLON_IN_SANDBOX();
    // Leases and stateful DHCPv6 without the ra-only range, so the address should come from a
    // DHCPv6 lease.
    DhcpPeer router(QStringLiteral("qb0"), DhcpOffers{true, false, true});
    writeFile(kResolvConf, "nameserver 10.0.0.53\n");
    // Looks at the clients independently of the adapter under test, and tells the IPv4 ones from
    // the DHCPv6 ones.
    const DhcpClients clients(RuntimeFolder());
    const auto leasedIpv4 = [] { return KernelAddresses("qa0").join(' ').startsWith("10.77.0.1"); };
    // The DHCPv6 pool is fd77::100 to 1ff, so a lease looks like fd77::1a4. DHCPv6 hands out no
    // prefix length, hence /128, which tells it from a self-made /64 address.
    const auto leasedIpv6 = [] {
        const QStringList addresses = KernelIpv6Addresses("qa0");
        return addresses.size() == 1 && addresses[0].startsWith("fd77::1")
            && addresses[0].endsWith("/128 dynamic");
    };
    ASSERT_EQ(Adapter("qa0")->EnableDHCP(), rc::Done);
    ASSERT_TRUE(WaitFor(leasedIpv4)) << KernelAddresses("qa0").join(", ").toStdString();
    // The pid is kept so that later comparisons prove the same process is still running, not a
    // restarted one.
    const std::vector<pid_t> ipv4Client = clients.managersOf("qa0");
    ASSERT_EQ(ipv4Client.size(), 1u);
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);

    ASSERT_EQ(Adapter("qa0")->PutIpv6(Ipv6State{}), rc::Done);
    // Asked without waiting: the client has to be started by the time PutIpv6 returns. Only its
    // lease may come later.
    EXPECT_TRUE(clients.managesIpv6("qa0")) << "the router asked for DHCPv6";
    ASSERT_TRUE(WaitFor(leasedIpv6)) << KernelIpv6Addresses("qa0").join(", ").toStdString();
    // The name server can show up after the address, so it is polled for separately.
    ASSERT_TRUE(WaitFor([] {
        const AdapterState read = Adapter("qa0")->ReadState();
        return read.ipv6 && read.ipv6->dnsServers == QStringList{"fd77::53"};
    })) << readFile(kResolvConf).toStdString();
    const auto adapter = Adapter("qa0");
    const AdapterState read = adapter->ReadState();
    ASSERT_TRUE(read.ipv6);
    EXPECT_EQ(read.ipv6->mode, Ipv6Mode::Automatic);
    ASSERT_EQ(read.ipv6->addresses.size(), 1u);
    EXPECT_EQ(read.ipv6->addresses[0].prefixLength, 128);
    EXPECT_TRUE(read.ipv6->addresses[0].address.startsWith("fd77::1"));
    EXPECT_TRUE(adapter->DHCPEnabled());
    EXPECT_EQ(clients.managersOf("qa0"), ipv4Client) << "the DHCPv6 client is not the IPv4 one";
    EXPECT_FALSE(read.dnsServers && read.dnsServers->contains("fd77::53")) << "IPv4 servers only";

    ASSERT_EQ(Adapter("qa0")->PutIpv6(Manual()), rc::Done);
    EXPECT_FALSE(clients.managesIpv6("qa0"));
    // The leased server must give way to the one in the state, not stand beside it.
    EXPECT_EQ(Adapter("qa0")->ReadState().ipv6->dnsServers, QStringList{"2001:db8::53"});
    EXPECT_EQ(KernelIpv6Addresses("qa0"), (QStringList{"2001:db8:0:1::5/64", "fd00::5/128"}));
    EXPECT_EQ(clients.managersOf("qa0"), ipv4Client) << "IPv4 DHCP keeps running";
    EXPECT_TRUE(leasedIpv4());

    // The other way round: static IPv4 ends the IPv4 client alone.
    ASSERT_EQ(Adapter("qa0")->PutIpv6(Ipv6State{}), rc::Done);
    // Confirms that a DHCPv6 client runs before the IPv4 change, as otherwise finding one
    // afterwards would not show that it was spared.
    ASSERT_TRUE(clients.managesIpv6("qa0"));
    ASSERT_EQ(Adapter("qa0")->EnableStatic({"10.77.0.9"}, {"255.255.255.0"}), rc::Done);
    EXPECT_TRUE(clients.managersOf("qa0").empty());
    EXPECT_TRUE(clients.managesIpv6("qa0"));
    EXPECT_TRUE(WaitFor(leasedIpv6)) << KernelIpv6Addresses("qa0").join(", ").toStdString();
}

// A `dhclient -6` started by hand under a pid file of an IPv4 client's name is not the link's
// IPv4 DHCP, and an IPv4 change leaves it running.
TEST_F(Ipv6System, AHandStartedDhcpv6ClientIsNoIpv4Dhcp)
{
    QUILLON_IN_SANDBOX();
    // The -tentative filter lists only addresses that have passed duplicate address detection, so
    // any output means the link-local address is ready to use.
    ASSERT_TRUE(WaitFor([] {
        return !Tool({"ip", "-6", "addr", "show", "dev", "qa1", "scope", "link", "-tentative"})
                    .isEmpty();
    })) << "dhclient -6 needs the link-local address";
    QProcess byHand;
    // The pid file has the name that the IPv4 test uses for its own client, so only the -6 in the
    // command line tells the two apart.
    byHand.start("dhclient",
                 {"-6", "-d", "-pf", "/run/dhclient.qa1.pid", "-lf", "/run/by-hand.leases", "qa1"});
    ASSERT_TRUE(byHand.waitForStarted());
    ASSERT_TRUE(WaitFor([] { return QFile::exists("/run/dhclient.qa1.pid"); }));
    const auto qa1 = Adapter("qa1");
    EXPECT_FALSE(qa1->DHCPEnabled());
    EXPECT_EQ(qa1->EnableStatic({"10.4.0.1"}, {"255.255.255.0"}), rc::Done);
    // Still running after a second counts as left alone. The test then has to end the client
    // itself.
    EXPECT_FALSE(byHand.waitForFinished(1000)) << "EnableStatic leaves the DHCPv6 client";
    byHand.kill();
    byHand.waitForFinished();
}

// A link that forwards takes advertisements only at accept_ra 2; it is left forwarding.
TEST_F(Ipv6System, AutomaticOnAForwardingLinkStillTakesAdvertisements)
{
    QUILLON_IN_SANDBOX();
    writeFile("/proc/sys/net/ipv6/conf/qa1/forwarding", "1");
    // Manual comes first so that the values checked below are ones Automatic has set, not ones the
    // link started with.
    ASSERT_EQ(Adapter("qa1")->PutIpv6(Manual()), rc::Done);
    ASSERT_EQ(Adapter("qa1")->PutIpv6(Ipv6State{}), rc::Done);
    // At accept_ra 1 the kernel ignores advertisements on a forwarding link, and 2 accepts them
    // regardless. Turning forwarding off would also work but would change what the link does, so
    // it must still read 1.
    EXPECT_EQ(KernelIpv6Switches("qa1"), "disable_ipv6 0 accept_ra 2 autoconf 1");
    EXPECT_EQ(readFile("/proc/sys/net/ipv6/conf/qa1/forwarding").trimmed(), "1");
    // No router runs in this test, so only the switches are set and no address can arrive.
    EXPECT_TRUE(KernelIpv6Addresses("qa1").isEmpty());
}

// Refused before anything changes, with the codes of the IPv4 methods for the same fault.
TEST_F(Ipv6System, BadValuesAreRefusedAndChangeNothing)
{
    QUILLON_IN_SANDBOX();
    // A marker that is not part of Manual(): if any step of a refused state were applied, this
    // address or the switches would differ.
    Tool({"ip", "-6", "addr", "add", "2001:db8:0:9::9/64", "dev", "qa0", "nodad"});
    // Breaks one field of a valid state, so the code returned can only stem from that field.
    const auto with = [](const std::function<void(Ipv6State&)>& change) {
        Ipv6State state = Manual();
        change(state);
        return state;
    };
    // The address faults are in the second entry, behind a valid first one: applying entries one
    // by one would leave 2001:db8:0:1::5 behind. Prefix lengths 0 and 129 lie just outside 1 to
    // 128. ff02::2 is multicast and ::1 is loopback. The bad server is appended after a good one,
    // with valid addresses and gateway, so everything has to be checked before the first change.
    const struct {
        Ipv6State state;
        ResultCode code;
    } bad[] = {
        {with([](Ipv6State& s) { s.addresses[1].address = "fe80::5%qa0"; }), rc::InvalidIPAddress},
        {with([](Ipv6State& s) { s.addresses[1].address = "10.0.0.5"; }), rc::InvalidIPAddress},
        {with([](Ipv6State& s) { s.addresses[1].prefixLength = 0; }), rc::InvalidSubnetMask},
        {with([](Ipv6State& s) { s.addresses[1].prefixLength = 129; }), rc::InvalidSubnetMask},
        {with([](Ipv6State& s) { s.gateways[0].address = "ff02::2"; }), rc::InvalidGateway},
        {with([](Ipv6State& s) { s.dnsServers << "::1"; }), rc::InvalidIPAddress},
    };
    // The link is not reset between cases, since each refusal must leave it as the next one
    // expects it.
    for (const auto& [state, code] : bad) {
        EXPECT_EQ(Adapter("qa0")->PutIpv6(state), code);
        EXPECT_EQ(KernelIpv6Addresses("qa0"), QStringList{"2001:db8:0:9::9/64"});
        EXPECT_EQ(KernelIpv6Switches("qa0"), kAutomaticSwitches);
    }
}

} // namespace
} // namespace quillon::test
