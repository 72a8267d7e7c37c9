/*
 * Drives the adapter service's switch between DHCP and static addressing with real client
 * processes and checks the outcome in the kernel's addresses and routes, in resolv.conf and in the
 * process list. A test enters the sandbox, prepares qa0 or qa1, and takes an adapter by its
 * setting id from a fresh Connect. Where a lease is needed, a DhcpPeer on qb0 serves qa0. Leases
 * arrive in their own time and are polled for, whereas what EnableStatic leaves behind is mostly
 * checked as soon as it returns.
 */
#include "DhcpPeer.h"
#include "KernelState.h"
#include "NetSandbox.h"

#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/system/DhcpClients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>

namespace quillon::test {
namespace {

// DHCP clients of this namespace for the link, as pgrep sees them.
int ClientsOf(const QString& link)
{
    QProcess pgrep;
    // --ns with --nslist net keeps to processes in the test's own network namespace, so a client
    // of the host is not counted. -f matches the whole command line, where the link's name follows
    // the program.
    pgrep.start("pgrep",
                {"--ns", QString::number(QCoreApplication::applicationPid()), "--nslist", "net",
                 "-f", "^(/usr/sbin/|/sbin/)?(dhclient|udhcpc|dhcpcd) .*" + link});
    pgrep.waitForFinished();
    // pgrep prints one pid a line, so the newlines are the count, and no match gives 0.
    return static_cast<int>(pgrep.readAllStandardOutput().count('\n'));
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock, so one that already holds returns without a sleep.
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Owns the list, so the match can be moved out while the other configs are destroyed on return. An
// unknown id gives null.
std::unique_ptr<AdapterConfig> Take(AdapterConfigList list, const QString& settingId)
{
    for (auto& config : list)
        if (config->SettingID() == settingId)
            return std::move(config);
    return nullptr;
}

using DhcpSystem = NetSandbox;

TEST_F(DhcpSystem, LeaseArrivesAndStaticAgainEndsTheClient)
{
    QUILLON_IN_SANDBOX();
    DhcpPeer peer(QStringLiteral("qb0"));
    writeFile("/etc/resolv.conf", "options ndots:1\nnameserver 10.0.0.53\n");
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    LinuxAdapterConfigService service;

    auto qa0 = Take(service.Connect(), "{qa0}");
    ASSERT_TRUE(qa0);
    ASSERT_EQ(qa0->EnableDHCP(), rc::Done);
    EXPECT_TRUE(WaitFor([] {
        const QStringList addresses = KernelAddresses("qa0");
        return addresses.size() == 1 && addresses.first().startsWith("10.77.0.1");
    })) << KernelAddresses("qa0").join(", ").toStdString()
        << " (the static address goes, the lease comes)";
    EXPECT_TRUE(WaitFor([] {
        return KernelDefaultRoutes("qa0") == QStringList{"10.77.0.1 metric 0"};
    })) << KernelDefaultRoutes("qa0").join(", ").toStdString();

    auto leased = Take(service.Connect(), "{qa0}");
    EXPECT_TRUE(leased->DHCPEnabled());
    EXPECT_EQ(leased->EnableDHCP(), rc::Done) << "a second call keeps the running client";
    EXPECT_EQ(ClientsOf("qa0"), 1);

    // The lease's DNS comes back when DNS is automatic again.
    ASSERT_TRUE(WaitFor([&] { return readFile("/etc/resolv.conf").contains("10.77.0.53"); }));
    EXPECT_EQ(leased->SetDNSServerSearchOrder(QStringList{"9.9.9.9"}), rc::Done);
    // nullopt makes DNS automatic. The leased server has to be back when the call returns, with no
    // wait for a renewal.
    EXPECT_EQ(leased->SetDNSServerSearchOrder(std::nullopt), rc::Done);
    EXPECT_TRUE(readFile("/etc/resolv.conf").contains("nameserver 10.77.0.53\n"))
        << readFile("/etc/resolv.conf").toStdString();
    EXPECT_FALSE(readFile("/etc/resolv.conf").contains("9.9.9.9"));

    EXPECT_EQ(leased->EnableStatic({"10.77.0.9"}, {"255.255.255.0"}), rc::Done);
    EXPECT_EQ(ClientsOf("qa0"), 0);
    EXPECT_EQ(KernelAddresses("qa0"), QStringList{"10.77.0.9/24 brd 10.77.0.255"});
    EXPECT_FALSE(Take(service.Connect(), "{qa0}")->DHCPEnabled());
}

// Automatic addressing clears the static gateways before it enables DHCP; on a link that already
// holds a lease, the lease's default route must survive both, and a static one must go.
TEST_F(DhcpSystem, AutomaticAgainOnALeasedLinkKeepsTheLeasesGateway)
{
    QUILLON_IN_SANDBOX();
    DhcpPeer peer(QStringLiteral("qb0"));
    LinuxAdapterConfigService service;
    ASSERT_EQ(Take(service.Connect(), "{qa0}")->EnableDHCP(), rc::Done);
    ASSERT_TRUE(WaitFor([] {
        return KernelDefaultRoutes("qa0") == QStringList{"10.77.0.1 metric 0"};
    })) << KernelDefaultRoutes("qa0").join(", ").toStdString();
    // The kernel refuses a second default route of equal metric, so metric 7 lets this one stand
    // beside the lease's metric 0.
    Tool({"ip", "route", "add", "default", "via", "10.77.0.2", "dev", "qa0", "metric", "7", "proto",
          "static"});

    auto leased = Take(service.Connect(), "{qa0}");
    EXPECT_EQ(leased->SetGateways({}, std::nullopt), rc::Done);
    EXPECT_EQ(leased->EnableDHCP(), rc::Done);
    // Read without waiting: the lease's route must never have left, not come back with a new
    // lease.
    EXPECT_EQ(KernelDefaultRoutes("qa0"), QStringList{"10.77.0.1 metric 0"});
    EXPECT_EQ(ClientsOf("qa0"), 1);
}

TEST_F(DhcpSystem, UdhcpcServesWhereDhclientIsMissing)
{
    QUILLON_IN_SANDBOX();
    // /dev/null is not executable, so the path still exists but no longer counts as a program to
    // run.
    Tool({"mount", "--bind", "/dev/null", "/usr/sbin/dhclient"});
    DhcpPeer peer(QStringLiteral("qb0"));
    LinuxAdapterConfigService service;
    ASSERT_EQ(Take(service.Connect(), "{qa0}")->EnableDHCP(), rc::Done);
    EXPECT_TRUE(WaitFor([] { return KernelAddresses("qa0").join(' ').startsWith("10.77.0.1"); }))
        << KernelAddresses("qa0").join(", ").toStdString();
    auto leased = Take(service.Connect(), "{qa0}");
    EXPECT_TRUE(leased->DHCPEnabled());
    EXPECT_EQ(leased->EnableStatic({"10.77.0.9"}, {"255.255.255.0"}), rc::Done);
    EXPECT_EQ(ClientsOf("qa0"), 0);
}

TEST_F(DhcpSystem, AClientStartedByHandIsSeenAndStopped)
{
    QUILLON_IN_SANDBOX();
    QProcess byHand;
    // -d keeps dhclient in the foreground, so byHand is the client itself and its end can be
    // waited for. No DhcpPeer runs here: DHCPEnabled has to go by the client, not by a lease.
    byHand.start("dhclient",
                 {"-4", "-d", "-pf", "/run/dhclient.qa1.pid", "-lf", "/run/by-hand.leases", "qa1"});
    ASSERT_TRUE(byHand.waitForStarted());
    ASSERT_TRUE(WaitFor([] { return QFile::exists("/run/dhclient.qa1.pid"); }));
    LinuxAdapterConfigService service;
    auto qa1 = Take(service.Connect(), "{qa1}");
    EXPECT_TRUE(qa1->DHCPEnabled());
    EXPECT_FALSE(Take(service.Connect(), "{qa0}")->DHCPEnabled());
    EXPECT_EQ(qa1->EnableStatic({"10.4.0.1"}, {"255.255.255.0"}), rc::Done);
    EXPECT_TRUE(byHand.waitForFinished(5000)) << "EnableStatic ends the link's client";
    EXPECT_EQ(KernelAddresses("qa1"), QStringList{"10.4.0.1/24 brd 10.4.0.255"});
}

TEST_F(DhcpSystem, NoClientInstalledGivesEightyOneAndKeepsTheAddresses)
{
    QUILLON_IN_SANDBOX();
    Tool({"ip", "addr", "add", "10.1.0.5/24", "dev", "qa0"});
    // Only a PATH without the clients and none in the system folders: hide those with empty mounts.
    for (const char* folder : {"/usr/sbin", "/sbin", "/usr/local/sbin"})
        Tool({"mount", "-t", "tmpfs", "tmpfs", folder});
    qputenv("PATH", "/usr/bin:/bin");
    // A client left in /usr/bin or /bin would be found and started, so the test is skipped there
    // rather than failed.
    if (!QStandardPaths::findExecutable("dhclient").isEmpty()
        || !QStandardPaths::findExecutable("udhcpc").isEmpty())
        GTEST_SKIP() << "a DHCP client is installed outside the system folders";

    LinuxAdapterConfigService service;
    EXPECT_EQ(Take(service.Connect(), "{qa0}")->EnableDHCP(), rc::DHCPServiceFailed);
    // The failure must come before the static address is removed, or the link would be left with
    // none.
    EXPECT_EQ(KernelAddresses("qa0"), QStringList{"10.1.0.5/24"});
}

} // namespace
} // namespace quillon::test
