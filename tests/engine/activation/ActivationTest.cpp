#include "ActivationFixture.h"
#include "engine/ActivationProgress.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"

#include <QFile>
#include <QTimer>

namespace quillon {
namespace {

class Activation : public ActivationFixture { };

// The smallest static profile: one address with its mask and no gateway.
const QStringList kStaticOneAddress = {"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.255.255.0|"};

TEST_F(Activation, StaticEnableStaticAnswersAreShownTheSecondAfter81)
{
    struct Case {
        QList<std::uint32_t> answers;
        qsizetype calls;
        const char* shown;
    };
    // An answer of 81 leads to a second call, and the second answer is the one shown: {81, 65}
    // gives two calls and "Error: 65". Another 81 is not tried again but reported. Any other first
    // answer here settles the matter after one call.
    const Case cases[] = {
        {{81, 0}, 2, "OK green"},   {{81, 65}, 2, "Error: 65 red"}, {{81, 81}, 2, "Error: 81 red"},
        {{65}, 1, "Error: 65 red"}, {{1}, 1, "OK. Reboot green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        machine.scriptedResults[QStringLiteral("EnableStatic")] = c.answers;
        // The cases share one fixture, so the view's record from the previous case has to be
        // cleared.
        view.Reset();
        WriteProfile(kStaticOneAddress);
        Run();
        EXPECT_EQ(CallsOf("EnableStatic").size(), c.calls);
        EXPECT_EQ(view.lastResult(ResultRow::IP), c.shown);
    }
}

TEST_F(Activation, OneAddressNoGatewaysSendsEmptyGatewaysWithoutMetrics)
{
    WriteProfile(kStaticOneAddress);
    Run();
    const QList<SimCall> enable = CallsOf("EnableStatic");
    ASSERT_EQ(enable.size(), 1);
    EXPECT_EQ(ArgumentTexts(enable[0]), QStringList({"10.0.0.5", "255.255.255.0"}));
    const QList<SimCall> gateways = CallsOf("SetGateways");
    ASSERT_EQ(gateways.size(), 1);
    // Without gateways an empty list is still sent, which clears old ones, and the metrics are
    // left out instead of being sent as an empty list.
    EXPECT_EQ(ArgumentTexts(gateways[0]), QStringList({"", "<omitted>"}));
    EXPECT_EQ(view.callsStartingWith("result lblIPResult"),
              QStringList({"result lblIPResult ... window", "result lblIPResult OK green"}));
    EXPECT_EQ(
        view.callsStartingWith("result lblGatewayResult"),
        QStringList({"result lblGatewayResult ... window", "result lblGatewayResult OK green"}));
}

TEST_F(Activation, StaticAddressesInListOrderAndGatewaysWithMetricsFromOne)
{
    WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.0.0.0|10.0.0.6:255.255.0.0|",
                  "GatewayList=10.0.0.1|10.0.0.2|10.0.0.3|"});
    Run();
    // value(0) gives an empty call if none was made, so a missing call fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(ArgumentTexts(CallsOf("EnableStatic").value(0)),
              QStringList({"10.0.0.5,10.0.0.6", "255.0.0.0,255.255.0.0"}));
    // A metric is the gateway's place in the list counted from one, so three gateways get 1, 2 and
    // 3.
    EXPECT_EQ(ArgumentTexts(CallsOf("SetGateways").value(0)),
              QStringList({"10.0.0.1,10.0.0.2,10.0.0.3", "1,2,3"}));
    EXPECT_EQ(view.lastResult(ResultRow::Gateway), "OK green");
}

TEST_F(Activation, AutomaticClearsGatewaysBeforeDHCPAndShowsTheGatewayLineFirst)
{
    WriteProfile({"chkIP=1", "IPradio=0", "IPList=10.0.0.5:255.0.0.0|", "GatewayList=10.0.0.1|"});
    Run();
    const QList<SimCall> calls = After().calls;
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].method, "SetGateways");
    EXPECT_EQ(ArgumentTexts(calls[0]), QStringList({"", "<omitted>"}));
    EXPECT_EQ(calls[1].method, "EnableDHCP");
    EXPECT_EQ(view.callsStartingWith("result"),
              QStringList({"result lblIPResult ... window", "result lblGatewayResult ... window",
                           "result lblGatewayResult OK green", "result lblIPResult OK green"}));
}

TEST_F(Activation, DNSServersStaticAutomaticAndStaticWithoutAny)
{
    struct Case {
        QStringList keys;
        qsizetype calls;
        const char* argument;
        const char* shown;
    };
    // Automatic mode still makes the call, but with the server list left out even though the
    // profile holds one. Static mode without servers makes no call and shows "Invalid".
    const Case cases[] = {
        {{"DNSradio=1", "DNSList=1.1.1.1|9.9.9.9|"}, 1, "1.1.1.1,9.9.9.9", "OK green"},
        {{"DNSradio=0", "DNSList=1.1.1.1|"}, 1, "<omitted>", "OK green"},
        {{"DNSradio=1", "DNSList="}, 0, "", "Invalid red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        view.Reset();
        WriteProfile(QStringList{"chkDNS=1"} + c.keys, true);
        Run();
        const QList<SimCall> dns = CallsOf("SetDNSServerSearchOrder");
        ASSERT_EQ(dns.size(), c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(ArgumentTexts(dns[0]), QStringList{c.argument});
        }
        EXPECT_EQ(view.callsStartingWith("result lblDNSResult").value(0),
                  "result lblDNSResult ... window");
        EXPECT_EQ(view.lastResult(ResultRow::DNS), c.shown);
        // The red line keeps the silent dialog open.
        EXPECT_EQ(view.closed(), c.calls > 0);
    }
}

TEST_F(Activation, UntickedGroupsAreNotApplied)
{
    // The values are filled in, but none of the "chk" keys that switch a group on is present. The
    // dialog still runs through to its done state.
    WriteProfile({"IPradio=1", "IPList=10.0.0.5:255.0.0.0|", "DNSradio=1", "DNSList=1.1.1.1|",
                  "ComputerName=other", "Workgroup=TEAM", "PrinterName=Laser"});
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result").isEmpty());
    EXPECT_EQ(view.calls(),
              QStringList({"button Cancel", "caption Office", "button OK", "status Done"}));
}

TEST_F(Activation, AdapterNoLongerPresentAppliesNothingAndReachesDone)
{
    // The profile's adapter was added last in the fixture, so this leaves the machine with the
    // other one.
    machine.adapters.removeLast();
    WriteProfile({"chkIP=1", "IPradio=0", "chkDNS=1", "chkComputername=1", "ComputerName=other",
                  "chkPrinter=1", "PrinterName=Laser", "chkScript=1", "ScriptDelayBefore=5"},
                 true);
    Run(StartMode::ActivateSilent);
    EXPECT_TRUE(After().calls.isEmpty());
    // The profile asks for a delay and a printer, yet neither leaves a trace, and the missing
    // adapter does not count as an error: the silent run closes and ends as usual.
    EXPECT_EQ(view.calls(),
              QStringList(
                  {"button Cancel", "caption Office", "button OK", "status Done", "close", "end"}));
}

TEST_F(Activation, ProfileWithoutAdapterMatchesNoAdapterWithoutIdentifier)
{
    // Both sides now have an empty identifier, the adapter and the profile without a DeviceID.
    // They must not be taken for a match. The file is written by hand because WriteProfile adds a
    // DeviceID.
    machine.adapters.first().settingId.clear();
    const QString text = QStringLiteral("[1]\nname=Office\nchkDNS=1\n"); // no DeviceID
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result").isEmpty());
}

TEST_F(Activation, LastActiveIsWrittenAtTheStart)
{
    section = QStringLiteral("1");
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    view.DoAfter("caption Office", [this] {
        EXPECT_EQ(IniFile(settingsPath).readString("Settings", "LastActive", "none"), "1");
    });
    Run();
    EXPECT_EQ(IniFile(settingsPath).readString("Settings", "LastActive", "none"), "1");
}

// The profile and the options are taken in one reading at the start: what the file says by the
// time the groups are done waits for the next activation.
TEST_F(Activation, SettingsAreReadOnceAtTheStart)
{
    qputenv("XDG_RUNTIME_DIR", dir.filePath("runtime").toUtf8());
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    view.DoAfter("caption Office", [this] {
        IniFile ini(settingsPath);
        IniBatch batch(ini);
        ini.writeBool("Settings", "AskToKeep", true);
        ini.writeBool("Settings", "NetworkCheck", true);
        batch.commit();
    });
    Run();
    EXPECT_TRUE(IniFile(settingsPath).readBool("Settings", "AskToKeep", false));
    EXPECT_FALSE(view.calls().join('\n').contains("ask ")) << view.calls().join('\n').toStdString();
    EXPECT_TRUE(view.callsStartingWith("result lblNetworkCheckResult").isEmpty());
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "OK green");
}

TEST_F(Activation, SilentRunFollowsTheStartMode)
{
    struct Case {
        StartMode mode;
        bool silentMode;
        bool withError;
        bool closes;
        bool ends;
    };
    // Activate leaves the dialog open even with the silent setting. ActivateSilent closes it and
    // ends the program without that setting. Normal and Hidden follow the setting and close
    // without ending the program. In the rows with an error the dialog stays open whatever the
    // mode.
    const Case cases[] = {
        {StartMode::Activate, true, false, false, false},
        {StartMode::ActivateSilent, false, false, true, true},
        {StartMode::ActivateSilent, true, true, false, false},
        {StartMode::Normal, true, false, true, false},
        {StartMode::Hidden, true, false, true, false},
        {StartMode::Normal, true, true, false, false},
        {StartMode::Normal, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " silent " << c.silentMode
                                        << " error " << c.withError);
        view.Reset();
        // An empty static server list is the error used here, as it turns the DNS line red without
        // any fault in the machine.
        WriteProfile({"chkDNS=1", "DNSradio=1", c.withError ? "DNSList=" : "DNSList=1.1.1.1|"},
                     c.silentMode);
        Run(c.mode);
        EXPECT_EQ(view.closed(), c.closes);
        EXPECT_EQ(view.ended(), c.ends);
        // Takes the two calls from "button OK" on, so the done state must follow it directly in
        // each mode.
        EXPECT_EQ(view.calls().mid(view.calls().indexOf("button OK")).mid(0, 2),
                  QStringList({"button OK", "status Done"}));
    }
}

TEST_F(Activation, RebootNoticeDoesNotKeepTheSilentDialogOpen)
{
    // The answer 1 counts as success with a notice, so it must not set the error flag that would
    // hold the dialog open.
    machine.scriptedResults[QStringLiteral("EnableStatic")] = {1};
    WriteProfile(kStaticOneAddress, true);
    Run(StartMode::ActivateSilent);
    EXPECT_EQ(view.lastResult(ResultRow::IP), "OK. Reboot green");
    EXPECT_FALSE(state.HadError);
    EXPECT_TRUE(view.closed());
    EXPECT_TRUE(view.ended());
}

TEST_F(Activation, StopDuringTheBeforePauseChangesNothing)
{
    WriteProfile(QStringList{"chkScript=1", "ScriptDelayBefore=1", "chkDNS=1", "DNSradio=0"}
                 + kStaticOneAddress);
    // A real press while the pause processes events.
    view.DoAfter("text lblScriptResult",
                 [this] { QTimer::singleShot(100, [this] { view.PressButton(); }); });
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    const QStringList calls = view.calls();
    // The address line already shows "..." after the pause, but the stop is noticed before
    // anything is sent to the machine.
    const QStringList tail = calls.mid(calls.indexOf("text lblScriptResult Wait: 1sec") + 1);
    EXPECT_EQ(tail,
              QStringList({"result lblIPResult ... window", "caption Cancelled", "button OK",
                           "status Done"}));
}

TEST_F(Activation, SecondPressClosesTheDialogAndTheActivationStillStops)
{
    WriteProfile(QStringList{"chkScript=1", "ScriptDelayBefore=1"} + kStaticOneAddress);
    // Both presses fall into the pause of one second. The first asks for the stop and the second
    // closes the dialog at once, which is why "close" comes before the remaining calls and is not
    // repeated at the end.
    view.DoAfter("text lblScriptResult", [this] {
        QTimer::singleShot(50, [this] { view.PressButton(); });
        QTimer::singleShot(100, [this] { view.PressButton(); });
    });
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    const QStringList calls = view.calls();
    EXPECT_EQ(calls.mid(calls.indexOf("text lblScriptResult Wait: 1sec") + 1),
              QStringList({"close", "result lblIPResult ... window", "caption Cancelled",
                           "button OK", "status Done"}));
}

TEST_F(Activation, StopBetweenGroupsEndsInTheDoneState)
{
    WriteProfile({"chkDNS=1", "DNSradio=0", "chkDNSDomain=1", "DNSDomain=example.org"}, true);
    // Pressed after the first group has succeeded, so that group stays applied and the next one is
    // never started. The silent setting still closes the dialog after the cancellation.
    view.PressButtonAfter("result lblDNSResult OK");
    Run();
    EXPECT_EQ(CallsOf("SetDNSDomain").size(), 0);
    EXPECT_EQ(view.calls().mid(view.calls().indexOf("result lblDNSResult OK green") + 1),
              QStringList({"caption Cancelled", "button OK", "status Done", "close"}));
}

TEST_F(Activation, StopBeforeTheAdapterSearchLeavesTheDialogCancelledNotDone)
{
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    // Seen while the start processes events, after the flags were cleared.
    view.DoAfter("button Cancel",
                 [this] { QTimer::singleShot(0, [this] { view.PressButton(); }); });
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    // A stop this early leaves out "button OK" and "status Done", unlike a stop during the pause
    // or between groups.
    EXPECT_EQ(view.calls(), QStringList({"button Cancel", "caption Office", "caption Cancelled"}));
    EXPECT_TRUE(state.StopFlag);
    EXPECT_FALSE(state.Running);
}

TEST_F(Activation, FlagsAreClearedAtTheStartAndStopFlagSetAtTheEnd)
{
    // Flags as an earlier run could have left them. If the start did not clear them, the run would
    // stop before reaching the DNS group.
    state.StopFlag = true;
    state.HadError = true;
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    Run();
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "OK green");
    EXPECT_FALSE(state.HadError);
    // Set even though nobody pressed the button, so after a run the flag does not tell a cancelled
    // activation from a finished one.
    EXPECT_TRUE(state.StopFlag);
    EXPECT_FALSE(state.Running);
}

// The engine's own input, with no settings file: a typed profile and the snapshot of its adapter.
TEST_F(Activation, ATypedProfileGoesToTheConfigurationsOfItsAdapterOnly)
{
    Profile profile;
    profile.groups.addresses = true;
    profile.groups.winsServers = true;
    profile.staticAddresses = true;
    profile.addresses = {{"10.0.0.5", "255.255.255.0", "10.0.0.5:255.255.255.0"}};
    profile.gateways = {"10.0.0.1", "10.0.0.2"};
    profile.winsServers = {"10.0.0.7", "10.0.0.8", "10.0.0.9"};
    AdapterEntry adapter;
    adapter.settingId = kAdapterId;

    sim = std::make_unique<SimPlatform>(machine);
    ActivationProgress progress(view, state, StartMode::Normal);
    EXPECT_TRUE(ApplyProfile(*sim, progress, sim->adapters().Connect(), profile, adapter));

    const QList<SimCall> calls = After().calls;
    ASSERT_FALSE(calls.isEmpty());
    for (const SimCall& call : calls)
        EXPECT_NE(call.adapter, "{eth1}") << call.method.toStdString();
    EXPECT_EQ(ArgumentTexts(CallsOf("EnableStatic").value(0)),
              QStringList({"10.0.0.5", "255.255.255.0"}));
    EXPECT_EQ(ArgumentTexts(CallsOf("SetGateways").value(0)),
              QStringList({"10.0.0.1,10.0.0.2", "1,2"}));
    // The adapter's identifier also names the name-server list the longer WINS list goes to.
    EXPECT_EQ(After().nameServerLists.value(kAdapterId), profile.winsServers);
    EXPECT_EQ(view.lastResult(ResultRow::WINS), "OK green");

    // An empty identifier names no adapter, even a configuration without one.
    adapter.settingId.clear();
    sim = std::make_unique<SimPlatform>(machine);
    EXPECT_TRUE(ApplyProfile(*sim, progress, sim->adapters().Connect(), profile, adapter));
    EXPECT_TRUE(After().calls.isEmpty());
}

} // namespace
} // namespace quillon
