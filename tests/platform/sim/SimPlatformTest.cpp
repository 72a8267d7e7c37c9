#include "SimTestSupport.h"

#include "platform/PlatformError.h"
#include "platform/sim/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillon {
namespace {

// The same id finds the adapter in the state, in the call log and in the maps of connection names
// and name server lists.
const QString kId = QStringLiteral("{eth0}");

SimState OneAdapter()
{
    SimState s;
    s.adapters = {StaticAdapter(kId)};
    return s;
}

// Moves the first adapter out of the list, so it outlives the list; its calls still change the
// state of sim.
std::unique_ptr<AdapterConfig> FirstAdapter(SimPlatform& sim)
{
    AdapterConfigList list = sim.adapters().Connect();
    EXPECT_FALSE(list.empty());
    return std::move(list.front());
}

TEST(SimAdapterConfig, ScriptedCodesComeFirstAndChangeNothing)
{
    SimState s = OneAdapter();
    // Codes are used up one per call, in order. For EnableStatic the first call gets 81 and the
    // second 0.
    s.scriptedResults.insert("EnableStatic", {81, 0});
    s.scriptedResults.insert("SetDNSServerSearchOrder", {65});
    SimPlatform sim(s);
    auto adapter = FirstAdapter(sim);

    EXPECT_EQ(adapter->EnableStatic({"10.1.1.1"}, {"255.0.0.0"}), 81u);
    // A scripted error leaves the address as it was, although the arguments were valid.
    EXPECT_EQ(sim.state().adapters[0].ipAddress, QStringList{"192.168.1.10"});
    // A scripted 0 lets the call go through, so this time the address does change.
    EXPECT_EQ(adapter->EnableStatic({"10.1.1.1"}, {"255.0.0.0"}), 0u);
    EXPECT_EQ(sim.state().adapters[0].ipAddress, QStringList{"10.1.1.1"});
    // The script is used up, so the normal checks decide again and reject the mask.
    EXPECT_EQ(adapter->EnableStatic({"10.1.1.2"}, {"bad"}), rc::InvalidSubnetMask);

    EXPECT_EQ(adapter->SetDNSServerSearchOrder(QStringList{"1.1.1.1"}), 65u);
    EXPECT_EQ(sim.state().adapters[0].dnsServerSearchOrder, std::nullopt);
    EXPECT_EQ(adapter->SetDNSServerSearchOrder(QStringList{"1.1.1.1"}), 0u);
    EXPECT_EQ(sim.state().adapters[0].dnsServerSearchOrder, QStringList{"1.1.1.1"});
    // Used-up entries disappear from the map instead of staying behind as empty lists.
    EXPECT_TRUE(sim.state().scriptedResults.isEmpty());
}

TEST(SimAdapterConfig, CallLogKeepsArgumentsAndOmittedOnes)
{
    SimPlatform sim(OneAdapter());
    auto adapter = FirstAdapter(sim);
    // An empty list and an omitted argument are different things here, and the log has to keep
    // them apart.
    adapter->SetGateways({}, std::nullopt);
    adapter->SetGateways({"192.168.1.1", "192.168.1.2", "192.168.1.3"}, QStringList{"1", "2", "3"});
    adapter->EnableDHCP();
    adapter->SetDNSServerSearchOrder(std::nullopt);
    adapter->SetWINSServer("192.168.1.5", "");

    // The omitted argument is logged as a JSON null, the empty list as [], and the empty second
    // WINS server as "". The last field is the code the call returned.
    const QList<SimCall> expected{
        {"SetGateways", kId, {QJsonArray{}, QJsonValue()}, 0},
        {"SetGateways",
         kId,
         {QJsonArray{"192.168.1.1", "192.168.1.2", "192.168.1.3"}, QJsonArray{"1", "2", "3"}},
         0},
        {"EnableDHCP", kId, {}, 0},
        {"SetDNSServerSearchOrder", kId, {QJsonValue()}, 0},
        {"SetWINSServer", kId, {"192.168.1.5", ""}, 0},
    };
    EXPECT_EQ(sim.state().calls, expected);
}

// The call is stored as a function, so one table can cover different methods of the adapter.
struct ValidationCase {
    const char* name;
    std::function<ResultCode(AdapterConfig&)> call;
    ResultCode expected;
};

TEST(SimAdapterConfig, ValidatesLikeTheService)
{
    const std::vector<ValidationCase> cases{
        {"static ok",
         [](AdapterConfig& a) { return a.EnableStatic({"10.0.0.5"}, {"255.255.255.0"}); }, 0},
        {"count mismatch",
         [](AdapterConfig& a) {
             // Two addresses with a single mask.
             return a.EnableStatic({"10.0.0.5", "10.0.0.6"}, {"255.0.0.0"});
         },
         68},
        {"no addresses", [](AdapterConfig& a) { return a.EnableStatic({}, {}); }, 68},
        {"octet too big",
         [](AdapterConfig& a) { return a.EnableStatic({"10.0.0.256"}, {"255.0.0.0"}); }, 70},
        {"unassigned address",
         [](AdapterConfig& a) { return a.EnableStatic({"0.0.0.0"}, {"255.0.0.0"}); }, 70},
        {"holes in mask",
         [](AdapterConfig& a) { return a.EnableStatic({"10.0.0.5"}, {"255.0.255.0"}); }, 66},
        {"empty mask", [](AdapterConfig& a) { return a.EnableStatic({"10.0.0.5"}, {""}); }, 66},
        {"bad gateway",
         [](AdapterConfig& a) { return a.SetGateways({"10.0.0.x"}, QStringList{"1"}); }, 71},
        {"metric count",
         [](AdapterConfig& a) {
             // One gateway with two metrics.
             return a.SetGateways({"10.0.0.1"}, QStringList{"1", "2"});
         },
         68},
        {"metric zero",
         [](AdapterConfig& a) { return a.SetGateways({"10.0.0.1"}, QStringList{"0"}); }, 68},
        {"bad dns",
         [](AdapterConfig& a) { return a.SetDNSServerSearchOrder(QStringList{"1.2.3"}); }, 70},
        {"bad domain", [](AdapterConfig& a) { return a.SetDNSDomain("bad..example"); }, 73},
        {"empty domain", [](AdapterConfig& a) { return a.SetDNSDomain(""); }, 0},
        {"bad wins", [](AdapterConfig& a) { return a.SetWINSServer("", "300.1.1.1"); }, 70},
    };
    for (const ValidationCase& c : cases) {
        // Built anew for each case, so a successful call cannot influence the next one.
        SimPlatform sim(OneAdapter());
        auto adapter = FirstAdapter(sim);
        // A copy taken before the call, to compare with the state afterwards.
        const SimAdapter before = sim.state().adapters[0];
        EXPECT_EQ(c.call(*adapter), c.expected) << c.name;
        // Successful calls are meant to change the adapter, so the comparison is for refused ones.
        if (c.expected != 0) {
            EXPECT_EQ(sim.state().adapters[0], before) << c.name;
        }
    }
}

TEST(SimAdapterConfig, RefusesAdaptersWithoutIPAndUsersWithoutRights)
{
    SimState notEnabled = OneAdapter();
    notEnabled.adapters[0].ipEnabled = false;
    SimPlatform simA(notEnabled);
    EXPECT_EQ(FirstAdapter(simA)->EnableDHCP(), rc::IPNotEnabled);

    SimState user = OneAdapter();
    user.isAdmin = false;
    SimPlatform simB(user);
    EXPECT_EQ(FirstAdapter(simB)->EnableDHCP(), rc::AccessDenied);
    EXPECT_FALSE(simB.identity().SetComputerName("NEWNAME"));
    EXPECT_EQ(simB.identity().JoinWorkgroup("LAB"), 5);
}

TEST(SimAdapterConfig, ChangesStateLikeTheMachine)
{
    SimState s = OneAdapter();
    s.adapters[0].dhcpLease =
        SimLease{{"10.0.0.50"}, {"255.255.255.0"}, {"10.0.0.1"}, {"10.0.0.53"}};
    SimPlatform sim(s);
    auto adapter = FirstAdapter(sim);

    ASSERT_EQ(adapter->EnableDHCP(), 0u);
    SimAdapter a = sim.state().adapters[0];
    EXPECT_TRUE(a.dhcpEnabled);
    EXPECT_EQ(a.ipAddress, QStringList{"10.0.0.50"});
    EXPECT_EQ(a.defaultIPGateway, QStringList{"10.0.0.1"});
    ASSERT_EQ(adapter->SetDNSServerSearchOrder(std::nullopt), 0u);
    EXPECT_EQ(sim.state().adapters[0].dnsServerSearchOrder, QStringList{"10.0.0.53"});

    ASSERT_EQ(adapter->EnableStatic({"172.16.0.2", "172.16.0.3"}, {"255.255.0.0", "255.255.255.0"}),
              0u);
    ASSERT_EQ(adapter->SetGateways({"172.16.0.1"}, QStringList{"1"}), 0u);
    a = sim.state().adapters[0];
    EXPECT_FALSE(a.dhcpEnabled);
    EXPECT_EQ(a.ipSubnet, (QStringList{"255.255.0.0", "255.255.255.0"}));
    EXPECT_EQ(a.defaultIPGateway, QStringList{"172.16.0.1"});
    ASSERT_EQ(adapter->SetDNSServerSearchOrder(std::nullopt), 0u);
    EXPECT_EQ(sim.state().adapters[0].dnsServerSearchOrder, std::nullopt);
    ASSERT_EQ(adapter->SetGateways({}, std::nullopt), 0u);
    EXPECT_EQ(sim.state().adapters[0].defaultIPGateway, std::nullopt);
}

TEST(SimAdapterConfig, DhcpWithoutLeaseReportsUnassignedAddress)
{
    SimPlatform sim(OneAdapter());
    // Switching to DHCP succeeds even without a lease; the missing lease shows only in the address
    // 0.0.0.0.
    ASSERT_EQ(FirstAdapter(sim)->EnableDHCP(), 0u);
    EXPECT_EQ(sim.state().adapters[0].ipAddress, QStringList{"0.0.0.0"});
}

TEST(SimAdapterService, ConnectFailsOnRequestAndNamesConnections)
{
    SimState s = OneAdapter();
    s.connectionNames.insert(kId, "Office LAN");
    s.connectionNames.insert("{eth1}", "");
    SimPlatform sim(s);
    EXPECT_EQ(sim.adapters().ConnectionName(kId), "Office LAN");
    // An empty name and an unknown id give the same placeholder.
    EXPECT_EQ(sim.adapters().ConnectionName("{eth1}"), "[?]");
    EXPECT_EQ(sim.adapters().ConnectionName("{none}"), "[?]");

    s.connectFails = true;
    sim.setState(s);
    EXPECT_THROW(sim.adapters().Connect(), PlatformError);
}

TEST(SimAdapterService, NameServerListErrors)
{
    SimState s = OneAdapter();
    SimPlatform sim(s);
    sim.adapters().WriteNameServerList(kId, {"10.0.0.7", "10.0.0.8", "10.0.0.9"});
    EXPECT_EQ(sim.state().nameServerLists.value(kId),
              (QStringList{"10.0.0.7", "10.0.0.8", "10.0.0.9"}));

    for (int error : {1, 2}) {
        s.nameServerListError = error;
        // The list written above never reached s, so this also puts the simulator back to having
        // no lists. The check at the end of the loop then proves that the failed write stored
        // nothing.
        sim.setState(s);
        try {
            sim.adapters().WriteNameServerList(kId, {"10.0.0.7"});
            // Reached only if the write did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error " << error;
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "REG_MULTI_SZ Write Error (" + std::to_string(error) + ")");
        }
        EXPECT_TRUE(sim.state().nameServerLists.isEmpty());
    }
}

TEST(SimServices, IdentityAndPrinters)
{
    SimState s;
    s.hostName = "averyveryverylongname.lab.example";
    s.printers = {{"Laser", "Laser", "drv", "ipp://x"}, {"PDF", "PDF", "pdf", "cups-pdf:/"}};
    SimPlatform sim(s);
    // The domain part is cut off and 15 characters remain, the NetBIOS limit:
    // "averyveryverylongname" becomes "averyveryverylo".
    EXPECT_EQ(sim.identity().ComputerName(), "averyveryverylo");
    EXPECT_TRUE(sim.identity().SetComputerName("LAB-PC"));
    EXPECT_EQ(sim.identity().ComputerName(), "LAB-PC");
    EXPECT_FALSE(sim.identity().SetComputerName("bad name"));
    EXPECT_EQ(sim.identity().JoinWorkgroup("LAB"), 0);
    EXPECT_EQ(sim.identity().WorkgroupName(), "LAB");
    EXPECT_NE(sim.identity().JoinWorkgroup(""), 0);

    // Having printers does not make one of them the default; it must be chosen first.
    EXPECT_EQ(sim.printers().DefaultPrinter(), "");
    // The name is enough to find the printer; the other fields stay empty.
    EXPECT_TRUE(sim.printers().MakeDefault({"PDF", "", "", ""}));
    EXPECT_EQ(sim.printers().DefaultPrinter(), "PDF");
    EXPECT_FALSE(sim.printers().MakeDefault({"Gone", "", "", ""}));
    // A failed choice keeps the earlier default.
    EXPECT_EQ(sim.printers().DefaultPrinter(), "PDF");
}

TEST(SimServices, ShellStartsOnlyExistingFiles)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("before.sh");
    QFile file(script);
    // An empty file is enough, since the simulator records the start instead of running anything.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SimPlatform sim(SimState{});
    EXPECT_TRUE(sim.shell().StartFile(script));
    EXPECT_FALSE(sim.shell().StartFile(dir.filePath("missing.sh")));
    // A folder exists as well but does not count as a file.
    EXPECT_FALSE(sim.shell().StartFile(dir.path()));
    EXPECT_EQ(sim.state().startedFiles, QStringList{script});
    // The log keeps refused attempts too, unlike startedFiles, which holds the one success.
    EXPECT_EQ(sim.state().callsOf("StartFile").size(), 3);
}

TEST(SimServices, AutostartEntries)
{
    SimPlatform sim(SimState{});
    EXPECT_TRUE(sim.autostart().SetAutostart("Quillon", "/opt/q/quillon", true, " -h"));
    // Path and option are joined without a separator, so the blank in " -h" matters.
    EXPECT_EQ(sim.state().autostart.value("Quillon"), "/opt/q/quillon -h");
    EXPECT_TRUE(sim.autostart().SetAutostart("Quillon", "/opt/q/quillon", false, ""));
    EXPECT_TRUE(sim.state().autostart.isEmpty());

    SimState noFolder;
    // Stands for a system without an autostart folder, where the call gives false.
    noFolder.autostartAvailable = false;
    sim.setState(noFolder);
    EXPECT_FALSE(sim.autostart().SetAutostart("Quillon", "/opt/q/quillon", true, ""));
}

TEST(SimServices, RelaunchChecksPasswordAndNeverLogsIt)
{
    SimState s;
    s.isAdmin = false;
    s.currentUser = "mia";
    // Name, domain and password; the empty domain matches the empty one passed below.
    s.accounts = {{"netadmin", "", "s3cret!"}};
    SimPlatform sim(s);
    EXPECT_FALSE(sim.accounts().IsUserAdmin());
    EXPECT_EQ(sim.accounts().CurrentUserName(), "mia");

    EXPECT_EQ(sim.accounts().RelaunchAsUser("netadmin", "", "wrong", "/opt/q/quillon", {}), 1326u);
    // The user name matches in spite of different capitals, while the password is compared as
    // given.
    EXPECT_EQ(
        sim.accounts().RelaunchAsUser("NetAdmin", "", "s3cret!", "/opt/q/quillon", {"-a", "2"}),
        0u);
    const SimState after = sim.state();
    // The attempt with the wrong password must not count as a launch.
    ASSERT_EQ(after.launches.size(), 1);
    EXPECT_EQ(after.launches[0].arguments, (QStringList{"-a", "2"}));
    // Both calls are turned into JSON text and searched as a whole, so a password would be found
    // in whichever field it ended up. The rejected one is searched for too, as a mistyped password
    // can be close to the real one.
    const QByteArray log =
        QJsonDocument(QJsonArray{SimCallToJson(after.calls[0]), SimCallToJson(after.calls[1])})
            .toJson();
    EXPECT_FALSE(log.contains("s3cret!"));
    EXPECT_FALSE(log.contains("wrong"));
}

} // namespace
} // namespace quillon
