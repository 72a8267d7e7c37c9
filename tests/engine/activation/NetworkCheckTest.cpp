// The network check after the last group: the row says OK or what did not answer, and on trial
// a network that does not answer goes back at once, without the question.
#include "ActivationFixture.h"
#include "rollback/PendingRestore.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QFile>

namespace quillon {
namespace {

const QStringList kProfile{
    "chkIP=1",  "IPradio=1",  "IPList=10.0.0.5:255.0.0.0|",  "GatewayList=10.0.0.1|",
    "chkDNS=1", "DNSradio=1", "DNSList=10.0.0.53|10.0.0.54|"};

class NetworkCheck : public ActivationFixture {
protected:
    void WriteCheckedProfile(const QStringList& more) { WriteProfile(kProfile + more); }
};

TEST_F(NetworkCheck, TheRowSaysWhatDidNotAnswer)
{
    const struct {
        const char* name;
        QStringList keys;
        QStringList silent;
        QString row;
    } cases[] = {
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
        Run(StartMode::ActivateSilent);
        EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck), c.row);
        const bool failed = c.row.endsWith("red");
        EXPECT_EQ(state.NetworkCheckFailed, failed);
        // A failed check keeps the silent run's dialog open, as an error does.
        EXPECT_EQ(view.closed(), !failed);
    }
}

TEST_F(NetworkCheck, TheOptionsWindowsSwitchChecksEveryProfile)
{
    WriteCheckedProfile({});
    IniFile ini(settingsPath);
    WriteBoolSetting(ini, SettingKey::NetworkCheck, true);
    machine.silentAddresses = {"10.0.0.53"};
    Run();
    EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck),
              "No answer from the DNS server 10.0.0.53 red");
}

TEST_F(NetworkCheck, OnTrialANetworkThatDoesNotAnswerGoesBackAtOnce)
{
    qputenv("XDG_RUNTIME_DIR", dir.filePath("runtime").toUtf8());
    qputenv("QUILLON_PLATFORM", "sim");
    qputenv("QUILLON_SIM_STATE", dir.filePath("no-machine.json").toUtf8());
    WriteCheckedProfile({"chkNetworkCheck=1"});
    machine.silentAddresses = {"10.0.0.1"};
    trialSeconds = 20;
    Run(StartMode::Trial);
    EXPECT_FALSE(view.calls().join('\n').contains("ask ")) << "asked although the check failed";
    EXPECT_EQ(view.lastResult(ResultRow::NetworkCheck), "No answer from the gateway 10.0.0.1 red");
    EXPECT_TRUE(state.Restored);
    EXPECT_TRUE(state.NetworkCheckFailed);
    EXPECT_EQ(After().adapter(kAdapterId)->ipAddress, QStringList{"192.168.1.20"});
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
}

} // namespace
} // namespace quillon
