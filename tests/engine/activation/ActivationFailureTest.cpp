/*
 * Plants a fault in the profile, the simulated machine or the settings path, runs one activation
 * and checks on which line it surfaces. The shared check reads the view's recorded calls and the
 * activation state after the run. Each test then adds what must not have happened, such as calls
 * on the machine or results on later lines.
 */
#include "ActivationFixture.h"

namespace quillon {
namespace {

// An error that escapes a step shows "Error" on that step's line with the reason as its
// tooltip, and the activation ends in the done state instead of hanging on "...".
class ActivationFailure : public ActivationFixture {
protected:
    // An empty tipStart accepts any reason, for tests that care about the line alone.
    void ExpectEndedWithError(ResultRow row, const QString& tipStart)
    {
        const QString line = LabelName(row);
        const QStringList tips = view.callsStartingWith("tip " + line + " ");
        ASSERT_EQ(tips.size(), 1) << view.calls().join("\n").toStdString();
        EXPECT_TRUE(tips[0].startsWith("tip " + line + " " + tipStart)) << tips[0].toStdString();
        EXPECT_EQ(view.lastResult(row), "Error red");
        EXPECT_TRUE(state.HadError);
        EXPECT_TRUE(view.calls().endsWith("status Done"));
        EXPECT_FALSE(view.closed());
        EXPECT_FALSE(state.Running);
    }
};

TEST_F(ActivationFailure, AddressEntryWithoutMaskStopsAtTheAddressLine)
{
    // The first address is complete and the second has no mask. No call at all is expected
    // afterwards, so the list is checked as a whole before the machine is touched.
    WriteProfile(
        {"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.0.0.0|10.0.0.6|", "chkDNS=1", "DNSradio=0"},
        true);
    Run(StartMode::ActivateSilent);
    ExpectEndedWithError(ResultRow::IP, "The address entry \"10.0.0.6\" has no subnet mask");
    EXPECT_TRUE(After().calls.isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result lblGatewayResult").isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result lblDNSResult").isEmpty());
    EXPECT_FALSE(view.ended());
}

TEST_F(ActivationFailure, FailedNameServerListStopsAtTheWINSLine)
{
    // The error code set here is the number that must appear in brackets in the tooltip.
    machine.nameServerListError = 1;
    CreateFile("after.sh");
    WriteProfile({"chkWINS=1", "WINSList=10.0.0.7|10.0.0.8|10.0.0.9|", "chkPrinter=1",
                  "PrinterName=Laser", "chkScript=1", "ScriptPath2=after.sh"});
    Run();
    ExpectEndedWithError(ResultRow::WINS, "REG_MULTI_SZ Write Error (1)");
    EXPECT_TRUE(CallsOf("MakeDefault").isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result lblPrinterResult").isEmpty());
    EXPECT_TRUE(After().startedFiles.isEmpty());
    EXPECT_EQ(view.callsStartingWith("text lblScriptResult").size(), 1); // the before pause only
}

TEST_F(ActivationFailure, UnreachableServiceShowsOnTheAddressLine)
{
    machine.connectFails = true;
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    Run();
    ExpectEndedWithError(ResultRow::IP, "");
    EXPECT_TRUE(view.callsStartingWith("result lblDNSResult").isEmpty());
}

TEST_F(ActivationFailure, UnwritableSettingsShowOnTheAddressLine)
{
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    // A folder that cannot be made: a file stands in its place.
    settingsPath = CreateFile("blocker") + "/settings.ini";
    Run();
    ExpectEndedWithError(ResultRow::IP, "Unable to write to");
    EXPECT_TRUE(After().calls.isEmpty());
}

} // namespace
} // namespace quillon
