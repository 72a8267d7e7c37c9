#include "KernelState.h"
#include "NetSandbox.h"

#include "platform/PlatformError.h"
#include "platform/linux/LinuxAdapterConfigService.h"

#include <QRegularExpression>

namespace quillon::test {
namespace {

// The sandbox lays an overlay over /etc, so writes to this path do not reach the host's file.
const QString kResolvConf = QStringLiteral("/etc/resolv.conf");

// One connection of the service and the adapter of one link in it.
struct Connected {
    explicit Connected(const QString& link) : list(service.Connect())
    {
        // A setting ID is the link name in braces, so "qa0" is looked for as "{qa0}".
        for (auto& config : list)
            if (config->SettingID() == QLatin1Char('{') + link + QLatin1Char('}'))
                adapter = config.get();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and gtest
        // does not allow that in a constructor.
        EXPECT_NE(adapter, nullptr) << link.toStdString();
    }

    // Has to stay above list: members are built in the order of declaration, and list is filled
    // from service.Connect().
    LinuxAdapterConfigService service;
    AdapterConfigList list;
    // Points into list, which owns the adapter, so it must not be used after this Connected is
    // gone. It stays null if no setting ID matched.
    AdapterConfig* adapter = nullptr;
};

using AdapterSystem = NetSandbox;

// The first call swaps a foreign address for two new ones, the second overlaps with the first, so
// keeping, removing and adding are all seen in one call.
TEST_F(AdapterSystem, StaticAddressesWithTheirMasksReplaceWhatTheLinkHad)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "192.168.9.9/24", "dev", "qa0"});
    Connected qa0(QStringLiteral("qa0"));

    EXPECT_EQ(qa0.adapter->EnableStatic({"10.1.0.5", "10.2.0.7"}, {"255.255.255.0", "255.255.0.0"}),
              rc::Done);
    EXPECT_EQ(KernelAddresses("qa0"),
              (QStringList{"10.1.0.5/24 brd 10.1.0.255", "10.2.0.7/16 brd 10.2.255.255"}));

    EXPECT_EQ(
        qa0.adapter->EnableStatic({"10.2.0.7", "10.3.0.1"}, {"255.255.0.0", "255.255.255.255"}),
        rc::Done);
    EXPECT_EQ(KernelAddresses("qa0"), (QStringList{"10.2.0.7/16 brd 10.2.255.255", "10.3.0.1/32"}));
    EXPECT_TRUE(KernelAddresses("qa1").isEmpty()) << "the other link is not touched";
}

TEST_F(AdapterSystem, PrimaryRemovalDoesNotLoseAWantedSecondary)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.5.0.1/24", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.5.0.2/24", "dev", "qa0"});
    Connected qa0(QStringLiteral("qa0"));
    EXPECT_EQ(qa0.adapter->EnableStatic({"10.5.0.2"}, {"255.255.255.0"}), rc::Done);
    // The address was added by hand without a broadcast address, but must have one after the call.
    EXPECT_EQ(KernelAddresses("qa0"), QStringList{"10.5.0.2/24 brd 10.5.0.255"});
}

TEST_F(AdapterSystem, ThreeGatewaysWithMetricsThenNone)
{
    QUILLON_IN_SANDBOX();
    Connected qa0(QStringLiteral("qa0"));
    ASSERT_EQ(qa0.adapter->EnableStatic({"10.1.0.5"}, {"255.255.255.0"}), rc::Done);

    // Gateways and metrics are paired by position: the second gateway gets the second metric.
    EXPECT_EQ(
        qa0.adapter->SetGateways({"10.1.0.1", "10.1.0.2", "10.1.0.3"}, QStringList{"1", "2", "3"}),
        rc::Done);
    EXPECT_EQ(KernelDefaultRoutes("qa0"),
              (QStringList{"10.1.0.1 metric 1", "10.1.0.2 metric 2", "10.1.0.3 metric 3"}));

    // The kept gateway changes its metric from 3 to 1. The metric is part of a route's identity in
    // the kernel, so the old entry has to be removed and not just joined by a new one.
    EXPECT_EQ(qa0.adapter->SetGateways({"10.1.0.3"}, QStringList{"1"}), rc::Done);
    EXPECT_EQ(KernelDefaultRoutes("qa0"), QStringList{"10.1.0.3 metric 1"});

    // No gateways and no metrics means clear the default routes, and that is a success.
    EXPECT_EQ(qa0.adapter->SetGateways({}, std::nullopt), rc::Done);
    EXPECT_TRUE(KernelDefaultRoutes("qa0").isEmpty());
}

// Routes the link had before, whoever added them (ifupdown's "gateway", a DHCP client gone since,
// the administrator by hand), are replaced like our own.
TEST_F(AdapterSystem, GatewaysOfAnyOriginAreReplaced)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    // Added without a metric, so it counts as metric 0. The next route needs another metric,
    // because the kernel refuses a second default route with an equal one.
    Tool({"ip", "route", "add", "default", "via", "10.1.0.9", "dev", "qa0", "proto", "boot"});
    Tool({"ip", "route", "add", "default", "via", "10.1.0.8", "dev", "qa0", "metric", "5", "proto",
          "dhcp"});
    Connected qa0(QStringLiteral("qa0"));

    EXPECT_EQ(qa0.adapter->SetGateways({"10.1.0.1"}, QStringList{"1"}), rc::Done);
    EXPECT_EQ(KernelDefaultRoutes("qa0"), QStringList{"10.1.0.1 metric 1"});

    // Now a route of our own and a foreign one stand together, and clearing must take both.
    Tool({"ip", "route", "add", "default", "via", "10.1.0.9", "dev", "qa0", "metric", "3"});
    EXPECT_EQ(qa0.adapter->SetGateways({}, std::nullopt), rc::Done);
    EXPECT_TRUE(KernelDefaultRoutes("qa0").isEmpty())
        << KernelDefaultRoutes("qa0").join(", ").toStdString();
}

// For the kernel, default routes with an equal metric collide even on different links: an
// exclusive add is refused and a replace overwrites the other link's route. Reading qa0 again
// after the call on qa1 would show such a loss.
TEST_F(AdapterSystem, SameMetricOnTwoLinksStandsSideBySide)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.8.0.5/24", "dev", "qa1"});
    Connected qa0(QStringLiteral("qa0"));
    Connected qa1(QStringLiteral("qa1"));
    EXPECT_EQ(qa0.adapter->SetGateways({"10.1.0.1"}, QStringList{"1"}), rc::Done);
    EXPECT_EQ(qa1.adapter->SetGateways({"10.8.0.1"}, QStringList{"1"}), rc::Done);
    EXPECT_EQ(KernelDefaultRoutes("qa0"), QStringList{"10.1.0.1 metric 1"});
    EXPECT_EQ(KernelDefaultRoutes("qa1"), QStringList{"10.8.0.1 metric 1"});
}

TEST_F(AdapterSystem, BadInputIsRefusedAndChangesNothing)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.1.0.1", "dev", "qa0", "metric", "4"});
    writeFile(kResolvConf, "nameserver 10.0.0.53\nsearch keep.example\n");
    // Taken after the setup and before the calls, so that every case is compared with the same
    // starting state.
    const QStringList addresses = KernelAddresses("qa0");
    const QStringList routes = KernelDefaultRoutes("qa0");
    Connected qa0(QStringLiteral("qa0"));

    // The call is kept as a function, so that it runs inside the loop and its effects can be told
    // apart from those of the other cases.
    struct Case {
        const char* what;
        std::function<ResultCode()> call;
        ResultCode expected;
    };
    const Case cases[] = {
        {"address 300.1.1.1",
         [&] {
             return qa0.adapter->EnableStatic({"10.1.0.6", "300.1.1.1"},
                                              {"255.255.255.0", "255.255.255.0"});
         },
         rc::InvalidIPAddress},
        {"address 1.2.3", [&] { return qa0.adapter->EnableStatic({"1.2.3"}, {"255.255.255.0"}); },
         rc::InvalidIPAddress},
        {"empty address", [&] { return qa0.adapter->EnableStatic({""}, {"255.255.255.0"}); },
         rc::InvalidIPAddress},
        {"address 0.0.0.0",
         [&] { return qa0.adapter->EnableStatic({"0.0.0.0"}, {"255.255.255.0"}); },
         rc::InvalidIPAddress},
        {"multicast address",
         [&] { return qa0.adapter->EnableStatic({"224.0.0.5"}, {"255.255.255.0"}); },
         rc::InvalidIPAddress},
        {"broadcast address",
         [&] { return qa0.adapter->EnableStatic({"255.255.255.255"}, {"255.255.255.0"}); },
         rc::InvalidIPAddress},
        {"mask 255.0.255.0",
         [&] {
             // Both addresses are good, so the code must come from the second mask, whose one bits
             // are not contiguous.
             return qa0.adapter->EnableStatic({"10.1.0.6", "10.1.0.7"},
                                              {"255.255.255.0", "255.0.255.0"});
         },
         rc::InvalidSubnetMask},
        {"lists of unequal length", [&] { return qa0.adapter->EnableStatic({"10.1.0.6"}, {}); },
         rc::InvalidParameter},
        {"gateway 1.2.3",
         [&] {
             // The good first gateway would show up in the routes if the list were applied up to
             // the bad entry.
             return qa0.adapter->SetGateways({"10.1.0.2", "1.2.3"}, QStringList{"1", "2"});
         },
         rc::InvalidGateway},
        {"gateway 0.0.0.0", [&] { return qa0.adapter->SetGateways({"0.0.0.0"}, QStringList{"1"}); },
         rc::InvalidGateway},
        {"gateway off the link",
         [&] {
             return qa0.adapter->SetGateways({"10.1.0.2", "10.99.0.1"}, QStringList{"1", "2"});
         },
         rc::InvalidGateway},
        {"dns 300.1.1.1",
         [&] {
             // Again a good entry comes first, so a half-done write would change the nameserver
             // lines.
             return qa0.adapter->SetDNSServerSearchOrder(QStringList{"9.9.9.9", "300.1.1.1"});
         },
         rc::InvalidIPAddress},
        {"domain with a line break",
         [&] { return qa0.adapter->SetDNSDomain("a.example\nnameserver 6.6.6.6"); },
         rc::InvalidDomainName},
    };
    // Addresses, routes and the resolver file are compared after each case and not once at the
    // end, so a failure names the case that caused it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(KernelAddresses("qa0"), addresses) << c.what;
        EXPECT_EQ(KernelDefaultRoutes("qa0"), routes) << c.what;
        EXPECT_EQ(readFile(kResolvConf),
                  QStringLiteral("nameserver 10.0.0.53\nsearch keep.example\n"))
            << c.what;
    }
}

TEST_F(AdapterSystem, DnsServersAndDomainGoToResolvConfKeepingOtherLines)
{
    QUILLON_IN_SANDBOX();
    writeFile(kResolvConf, "# local resolver settings\nnameserver 10.0.0.53\noptions timeout:2\n");
    Connected qa0(QStringLiteral("qa0"));

    EXPECT_EQ(qa0.adapter->SetDNSServerSearchOrder(QStringList{"9.9.9.9", "1.1.1.1"}), rc::Done);
    EXPECT_EQ(qa0.adapter->SetDNSDomain("corp.example"), rc::Done);
    EXPECT_EQ(readFile(kResolvConf),
              QStringLiteral("# local resolver settings\nnameserver 9.9.9.9\n"
                             "nameserver 1.1.1.1\noptions timeout:2\nsearch corp.example\n"));

    Connected again(QStringLiteral("qa0"));
    const AdapterState state = again.adapter->ReadState();
    EXPECT_EQ(state.dnsServers, (QStringList{"9.9.9.9", "1.1.1.1"}));
    EXPECT_EQ(state.dnsDomain, QStringLiteral("corp.example"));

    EXPECT_EQ(qa0.adapter->SetDNSDomain(""), rc::Done);
    EXPECT_EQ(qa0.adapter->SetDNSServerSearchOrder(std::nullopt), rc::Done);
    EXPECT_EQ(
        readFile(kResolvConf),
        QStringLiteral("# local resolver settings\nnameserver 10.0.0.53\noptions timeout:2\n"))
        << "automatic DNS brings back the servers that stood before";
}

TEST_F(AdapterSystem, ListingReportsWhatTheKernelHolds)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    Tool({"ip", "addr", "add", "172.16.0.9/12", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.1.0.1", "dev", "qa0", "metric", "5"});
    Tool({"ip", "route", "add", "default", "via", "10.1.0.2", "dev", "qa0", "metric", "2"});
    Tool({"ip", "link", "set", "qa1", "down"});
    Connected qa0(QStringLiteral("qa0"));
    const AdapterConfig& a = *qa0.adapter;

    const QString index = Tool({"cat", "/sys/class/net/qa0/ifindex"}).trimmed();
    const AdapterName name = a.Name();
    EXPECT_EQ(name.index, index.toUInt());
    EXPECT_EQ(name.description, QStringLiteral("qa0"));
    EXPECT_EQ(name.caption, std::nullopt);
    EXPECT_EQ(a.ServiceName(), QStringLiteral("veth"));
    EXPECT_EQ(a.MACAddress(), Tool({"cat", "/sys/class/net/qa0/address"}).trimmed().toUpper());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$"))
                    .match(a.MACAddress())
                    .hasMatch());
    EXPECT_TRUE(a.IPEnabled());
    EXPECT_FALSE(a.DHCPEnabled());
    const AdapterState state = a.ReadState();
    EXPECT_EQ(state.addresses, (std::vector<IpAddress>{{"10.1.0.5", 24}, {"172.16.0.9", 12}}));
    EXPECT_EQ(state.gateways, (std::vector<IpGateway>{{"10.1.0.2", 2}, {"10.1.0.1", 5}}))
        << "kernel order: lower metric first";

    Connected qa1(QStringLiteral("qa1"));
    EXPECT_FALSE(qa1.adapter->IPEnabled());
    EXPECT_TRUE(qa1.adapter->ReadState().addresses.empty());
    EXPECT_TRUE(qa1.adapter->ReadState().gateways.empty());

    Connected lo(QStringLiteral("lo"));
    EXPECT_EQ(lo.adapter->ServiceName(), QStringLiteral("loopback"));
    EXPECT_EQ(lo.adapter->MACAddress(), QStringLiteral("00:00:00:00:00:00"));
    EXPECT_EQ(lo.service.ConnectionName("{qa0}"), QStringLiteral("qa0"));
    EXPECT_EQ(lo.service.ConnectionName("qa0"), QStringLiteral("[?]"));
    EXPECT_EQ(lo.service.ConnectionName(""), QStringLiteral("[?]"));
}

// The adapter is taken while the link exists and used after it is gone. Even calls with nothing to
// set, such as clearing the gateways, have to report the missing link and not success.
TEST_F(AdapterSystem, ALinkThatVanishedGivesNotFound)
{
    QUILLON_IN_SANDBOX();
    Connected qa0(QStringLiteral("qa0"));
    Tool({"ip", "link", "del", "qa0"});
    EXPECT_EQ(qa0.adapter->EnableStatic({"10.1.0.5"}, {"255.255.255.0"}), rc::NotFound);
    EXPECT_EQ(qa0.adapter->SetGateways({}, std::nullopt), rc::NotFound);
    EXPECT_EQ(qa0.adapter->EnableDHCP(), rc::NotFound);
    EXPECT_EQ(qa0.adapter->SetDNSServerSearchOrder(std::nullopt), rc::NotFound);
}

TEST_F(AdapterSystem, WinsServersGoToSmbConf)
{
    QUILLON_IN_SANDBOX();
    Tool({"mkdir", "-p", "/etc/samba"});
    writeFile("/etc/samba/smb.conf",
              "# site\n[global]\n   workgroup = HOME\n[share]\n   path = /srv\n");
    Connected qa0(QStringLiteral("qa0"));

    // An empty second server is left out, so the line ends right after the first address.
    EXPECT_EQ(qa0.adapter->SetWINSServer("10.0.0.7", ""), rc::Done);
    EXPECT_TRUE(readFile("/etc/samba/smb.conf")
                    .contains(QRegularExpression(QStringLiteral("wins server = 10\\.0\\.0\\.7\n"))))
        << readFile("/etc/samba/smb.conf").toStdString();
    // This writes the whole list: the three servers replace the single one and are separated by
    // spaces.
    qa0.service.WriteNameServerList("{qa0}", {"10.0.0.7", "10.0.0.8", "10.0.0.9"});
    EXPECT_TRUE(readFile("/etc/samba/smb.conf")
                    .contains(QStringLiteral("wins server = 10.0.0.7 10.0.0.8 10.0.0.9")));
    // The line break would start a new section in smb.conf, so the value is refused as an address.
    EXPECT_EQ(qa0.adapter->SetWINSServer("10.0.0.7\n[evil]", ""), rc::InvalidIPAddress);
    // Two empty servers remove the setting, while the share below it must survive.
    EXPECT_EQ(qa0.adapter->SetWINSServer("", ""), rc::Done);
    EXPECT_FALSE(readFile("/etc/samba/smb.conf").contains(QStringLiteral("wins server")));
    EXPECT_TRUE(readFile("/etc/samba/smb.conf").contains(QStringLiteral("path = /srv")));

    // With the folder gone the list cannot be written. WriteNameServerList has no result code to
    // check here, so the failure must arrive as an exception with exactly this text.
    Tool({"rm", "-rf", "/etc/samba"});
    try {
        qa0.service.WriteNameServerList("{qa0}", {"10.0.0.7", "10.0.0.8", "10.0.0.9"});
        ADD_FAILURE() << "no error without the folder";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "REG_MULTI_SZ Write Error (1)");
    }
}

} // namespace
} // namespace quillon::test
