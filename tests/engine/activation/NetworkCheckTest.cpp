// The network check after the last group: the row says OK or what did not answer, and on trial
// a network that does not answer goes back at once, without the question.
#include "ActivationFixture.h"
#include "rollback/PendingRestore.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QFile>

namespace quillon {
namespace {

// Gives the check one gateway and two DNS servers to ask, so a case can silence the second server
// while the first still answers.
const QStringList kProfile{
    "chkIP=1",  "IPradio=1",  "IPList=10.0.0.5:255.0.0.0|",  "GatewayList=10.0.0.1|",
    "chkDNS=1", "DNSradio=1", "DNSList=10.0.0.53|10.0.0.54|"};

// The profile's keys beside kProfile, the addresses that do not answer, and the row.
struct CheckCase {
    const char* name;
    QStringList keys;
    QStringList silent;
    QString row;
};

class NetworkCheck : public ActivationFixture {
protected:
    void WriteCheckedProfile(const QStringList& more) { WriteProfile(kProfile + more); }
};

TEST_F(NetworkCheck, TheRowSaysWhatDidNotAnswer)
{
    // An address in the third field stays silent. "intranet" has no port, and intranet:0 is
    // silenced so that trying it with port 0 would turn the row red. In the last case the gateway
    // is silent too, but with the check off there is no row at all.
    const CheckCase cases[] = {
        {"all answer",
         {"chkNetworkCheck=1", "NetworkCheckHost=intranet.example:443"},
         {},
         "OK green"},
        {"gateway", {"chkNetworkCheck=1"}, {"10.0.0.1"}, "No answer from the gateway 10.0.0.1 red"},
        {"second DNS server",
         {"chkNetworkCheck=1"},
         {"10.0.0.54"},
         "No answer from the DNS server 10.0.0.54 red"},
        {"the profile's host",
         {"chkNetworkCheck=1", "NetworkCheckHost=intranet.example:443"},
         {"intranet.example:443"},
         "No connection to intranet.example:443 red"},
        {"a host without a port is not tried",
         {"chkNetworkCheck=1", "NetworkCheckHost=intranet"},
         {"intranet:0"},
         "OK green"},
        {"off", {}, {"10.0.0.1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCheckedProfile(c.keys);
        machine.silentAddresses = c.silent;
        view.Reset();
        // A silent run closes its dialog by itself when all went well, which is what makes
        // closed() tell the two outcomes apart.
        Run(StartMode::ActivateSilent);
        EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck), c.row);
        const bool failed = c.row.endsWith("red");
        EXPECT_EQ(state.NetworkCheckFailed, failed);
        // A failed check keeps the silent run's dialog open, as an error does.
        EXPECT_EQ(view.closed(), !failed);
    }
}

// A static IPv6 has its gateway and DNS servers asked after IPv4's; an automatic one, or one
// the profile leaves alone, is not asked.
TEST_F(NetworkCheck, AStaticIpv6HasItsGatewayAndDnsServersAsked)
{
    const QStringList staticIpv6{"chkIPv6=1", "IPv6Method=manual", "IPv6List=2001:db8::5/64|",
                                 "IPv6Gateway=fe80::1", "IPv6DNSList=2001:db8::53|2001:db8::54|"};
    const CheckCase cases[] = {
        {"all answer", staticIpv6, {}, "OK green"},
        {"the IPv6 gateway", staticIpv6, {"fe80::1"}, "No answer from the gateway fe80::1 red"},
        {"the IPv4 gateway first",
         staticIpv6,
         {"10.0.0.1", "fe80::1"},
         "No answer from the gateway 10.0.0.1 red"},
        {"the second IPv6 DNS server",
         staticIpv6,
         {"2001:db8::54"},
         "No answer from the DNS server 2001:db8::54 red"},
        {"IPv6 unticked", {"chkIPv6=0", "IPv6Method=manual"}, {"fe80::1"}, "OK green"},
        {"IPv6 automatic", {"chkIPv6=1", "IPv6Method=auto"}, {"fe80::1", "fd77::53"}, "OK green"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimAdapter& adapter = *machine.adapter(kAdapterId);
        adapter.macAddress = "52:54:00:12:34:56";
        adapter.routerAdvertisement = {"fd77::/64", "fe80::1", {"fd77::53"}};
        // In the unticked case the adapter keeps this gateway, so the silent fe80::1 is really in
        // use there and still not asked.
        adapter.ipv6 = Ipv6State{Ipv6Mode::Manual, {}, {{"fe80::1", 100}}, {"2001:db8::54"}};
        WriteCheckedProfile(c.keys + QStringList{"chkNetworkCheck=1"});
        machine.silentAddresses = c.silent;
        view.Reset();
        Run(StartMode::ActivateSilent);
        EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck), c.row);
    }
}

TEST_F(NetworkCheck, TheOptionsWindowsSwitchChecksEveryProfile)
{
    // The profile has no chkNetworkCheck key, so the setting written below is the only thing that
    // turns the check on.
    WriteCheckedProfile({});
    IniFile ini(settingsPath);
    WriteBoolSetting(ini, SettingKey::NetworkCheck, true);
    // The gateway answers, so the check gets as far as the first DNS server and names it.
    machine.silentAddresses = {"10.0.0.53"};
    Run();
    EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck),
              "No answer from the DNS server 10.0.0.53 red");
}

TEST_F(NetworkCheck, OnTrialANetworkThatDoesNotAnswerGoesBackAtOnce)
{
    // Points the runtime directory into the test's own directory, before Run, to keep the run
    // apart from the files of the user's session.
    qputenv("XDG_RUNTIME_DIR", dir.filePath("runtime").toUtf8());
    qputenv("QUILLON_PLATFORM", "sim");
    qputenv("QUILLON_SIM_STATE", dir.filePath("no-machine.json").toUtf8());
    WriteCheckedProfile({"chkNetworkCheck=1"});
    machine.silentAddresses = {"10.0.0.1"};
    trialSeconds = 20;
    Run(StartMode::Trial);
    // Joining the calls lets one search find a question with whatever text.
    EXPECT_FALSE(view.calls().join('\n').contains("ask ")) << "asked although the check failed";
    EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck), "No answer from the gateway 10.0.0.1 red");
    // Both flags are set: going back does not clear the failed check that caused it.
    EXPECT_TRUE(state.Restored);
    EXPECT_TRUE(state.NetworkCheckFailed);
    // This is the address from before the activation, not the profile's 10.0.0.5.
    EXPECT_EQ(After().adapter(kAdapterId)->ipAddress, QStringList{"192.168.1.20"});
    // The IP row changes to "Restored", while the check's row above keeps its text and so still
    // tells why.
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
    // The restore is complete, so no pending one may be left to be carried out later.
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
}

} // namespace
} // namespace quillon
