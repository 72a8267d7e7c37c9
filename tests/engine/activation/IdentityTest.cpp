/*
 * Checks how an activation sets the PC name, workgroup, DNS domain, WINS servers and default
 * printer. Most tests write a profile, call Run, and compare the calls that reached the simulated
 * machine with the rows the view recorded. One test calls ApplyComputerName and ApplyWorkgroup
 * directly with a stub, to feed them result codes of its choice. Tests that loop over cases reset
 * the view each time, so that a row from an earlier case cannot satisfy a later one.
 */
#include "ActivationFixture.h"
#include "engine/ActivationProgress.h"
#include "engine/IdentityAppliers.h"
#include "lang/LangText.h"
#include "platform/MachineIdentity.h"

namespace quillon {
namespace {

class Identity : public ActivationFixture { };

TEST_F(Identity, PCNameEqualToTheWorkgroupInOtherCaseIsRefusedWithAMessage)
{
    WriteProfile({"chkComputername=1", "ComputerName=workGroup"});
    Run();
    EXPECT_TRUE(CallsOf("SetComputerName").isEmpty());
    EXPECT_EQ(After().hostName, "desk");
    // A refused name gets one "..." line before its result. A name that passes this check gets a
    // second one, as the next test expects.
    EXPECT_EQ(view.callsStartingWith("result lblComputernameResult"),
              QStringList({"result lblComputernameResult ... window",
                           "result lblComputernameResult Invalid red"}));
    EXPECT_EQ(view.callsStartingWith("message"),
              QStringList{"message " + LangText(Text::NameEqualsWorkgroup)});
    EXPECT_TRUE(view.calls().endsWith("status Done"));
}

TEST_F(Identity, PCNameIsSetOrShowsErrorWhenRefused)
{
    const std::pair<bool, const char*> cases[] = {{true, "OK green"}, {false, "Error red"}};
    // The name is sent in both cases: missing admin rights show only in the answer to the call,
    // not in a check before it.
    for (const auto& [admin, shown] : cases) {
        SCOPED_TRACE(shown);
        machine.isAdmin = admin;
        view.Reset();
        WriteProfile({"chkComputername=1", "ComputerName=laptop"});
        Run();
        // value(0) gives an empty call when none was made, so a missing call fails the comparison
        // instead of reading past the list.
        EXPECT_EQ(ArgumentTexts(CallsOf("SetComputerName").value(0)), QStringList{"laptop"});
        EXPECT_EQ(view.callsStartingWith("result lblComputernameResult"),
                  QStringList({"result lblComputernameResult ... window",
                               "result lblComputernameResult ... window",
                               "result lblComputernameResult " + QString::fromUtf8(shown)}));
        EXPECT_TRUE(view.callsStartingWith("message").isEmpty());
    }
}

// A system whose rename and join tell more than success or failure (Windows: a restart is
// needed, or the error number of the call that failed, with its words).
class ReportingIdentity : public MachineIdentity {
public:
    explicit ReportingIdentity(std::int32_t result) : result_(result) { }
    QString ComputerName() const override { return QStringLiteral("desk"); }
    // Returns false so that a green row can only come from RenameComputer's result.
    bool SetComputerName(const QString&) override { return false; }
    std::int32_t RenameComputer(const QString&) override { return result_; }
    QString WorkgroupName() const override { return QStringLiteral("WORKGROUP"); }
    std::int32_t JoinWorkgroup(const QString&) override { return result_; }
    QString ErrorText(std::int32_t code) const override
    {
        return QStringLiteral("words for %1").arg(code);
    }

private:
    std::int32_t result_;
};

TEST_F(Identity, PCNameAndWorkgroupShowWhatTheSystemReported)
{
    struct Case {
        std::int32_t result;
        QString shown;
        QStringList tips;
    };
    // 0 is done and 1 is done but needs a restart, so both are green and have no tip. 5 has its
    // own text, and another error such as 2692 is shown by its number. Both errors carry the
    // system's words as the tip.
    const Case cases[] = {
        {0, LangText(Text::Ok) + " green", {}},
        {1, LangText(Text::Ok) + ". " + LangText(Text::Reboot) + " green", {}},
        {5, LangText(Text::AccessDenied) + " red", {"words for 5"}},
        {2692, LangText(Text::Error) + ": 2692 red", {"words for 2692"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        for (const ResultRow row : {ResultRow::Computername, ResultRow::Workgroup}) {
            view.Reset();
            ReportingIdentity identity(c.result);
            ActivationProgress progress(view, state, StartMode::Normal);
            if (row == ResultRow::Computername)
                ApplyComputerName(progress, identity, QStringLiteral("laptop"));
            else
                ApplyWorkgroup(progress, identity, QStringLiteral("TEAM"));
            EXPECT_EQ(view.lastResult(row), c.shown);
            QStringList tips;
            // Drops the word "tip" and the label's name: "tip lblWorkgroupResult words for 5"
            // leaves "words for 5".
            for (const QString& call : view.callsStartingWith("tip "))
                tips.append(call.section(u' ', 2));
            EXPECT_EQ(tips, c.tips);
        }
    }
}

TEST_F(Identity, EmptyPCNameAndWorkgroupLeaveTheirLinesEmpty)
{
    // Ticked groups with an empty value are skipped before their row is touched, so not even "..."
    // appears.
    WriteProfile({"chkComputername=1", "ComputerName=", "chkWorkgroup=1", "Workgroup="});
    Run();
    EXPECT_TRUE(After().calls.isEmpty());
    EXPECT_TRUE(view.callsStartingWith("result").isEmpty());
}

TEST_F(Identity, WorkgroupShowsTheServiceErrorNumber)
{
    struct Case {
        bool admin;
        QString name;
        qsizetype calls;
        const char* shown;
    };
    // Without admin rights the service is asked once and its refusal is shown. The name of 64
    // characters is refused before the service is asked, hence 0 calls.
    const Case cases[] = {
        {true, "TEAM", 1, "OK green"},
        {false, "TEAM", 1, "Access denied red"},
        {true, QString(64, QLatin1Char('W')), 0, "Invalid red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        machine.isAdmin = c.admin;
        view.Reset();
        WriteProfile({"chkWorkgroup=1", "Workgroup=" + c.name});
        Run();
        EXPECT_EQ(CallsOf("JoinWorkgroup").size(), c.calls);
        EXPECT_EQ(view.lastResult(ResultRow::Workgroup), c.shown);
    }
}

TEST_F(Identity, EmptyDNSDomainIsStillSent)
{
    // Unlike an empty PC name or workgroup, an empty domain is a value of its own and goes to the
    // adapter as an empty string.
    WriteProfile({"chkDNSDomain=1", "DNSDomain="});
    Run();
    EXPECT_EQ(ArgumentTexts(CallsOf("SetDNSDomain").value(0)), QStringList{""});
    EXPECT_EQ(view.lastResult(ResultRow::DNSDomain), "OK green");
}

TEST_F(Identity, WINSServersArePaddedAndALongListIsWrittenWhole)
{
    struct Case {
        const char* list;
        QStringList sent;
        QStringList written; // empty: the list is not written
    };
    // SetWINSServer takes exactly two servers, so missing ones are sent as empty strings. A third
    // does not fit: with three, the first two are sent as usual and the list of all three is
    // written as well. The bar at the end of a list adds no server.
    const Case cases[] = {
        {"", {"", ""}, {}},
        {"10.0.0.7|", {"10.0.0.7", ""}, {}},
        {"10.0.0.7|10.0.0.8|", {"10.0.0.7", "10.0.0.8"}, {}},
        {"10.0.0.7|10.0.0.8|10.0.0.9|",
         {"10.0.0.7", "10.0.0.8"},
         {"10.0.0.7", "10.0.0.8", "10.0.0.9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        view.Reset();
        WriteProfile({"chkWINS=1", QStringLiteral("WINSList=") + c.list});
        Run();
        EXPECT_EQ(ArgumentTexts(CallsOf("SetWINSServer").value(0)), c.sent);
        // value() gives an empty list when nothing was written for the adapter, which is what the
        // short lists expect.
        EXPECT_EQ(After().nameServerLists.value(kAdapterId), c.written);
        EXPECT_EQ(view.lastResult(ResultRow::WINS), "OK green");
    }
}

TEST_F(Identity, PrinterMatchesItsNameExactlyWithCase)
{
    machine.printers.append({"Office", "Office", "drv", "lpd"});
    // Has the same name as the fixture's Laser but a different second field. Each printer with the
    // matching name gets a MakeDefault call, hence the 2 below.
    machine.printers.append({"Laser", "Laser-2", "drv", "ipp"});
    struct Case {
        const char* name;
        qsizetype madeDefault;
        const char* shown;
        const char* defaultAfter;
    };
    const Case cases[] = {
        {"Laser", 2, "OK green", "Laser"},
        {"laser", 0, "Invalid red", ""},
        {"Nowhere", 0, "Invalid red", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.Reset();
        WriteProfile({"chkPrinter=1", QStringLiteral("PrinterName=") + c.name});
        Run();
        EXPECT_EQ(CallsOf("MakeDefault").size(), c.madeDefault);
        EXPECT_EQ(view.lastResult(ResultRow::Printer), c.shown);
        // A run starts from machine again, so the default made in the first case is gone in the
        // next ones.
        EXPECT_EQ(After().defaultPrinter, c.defaultAfter);
    }
}

TEST_F(Identity, PrinterThatCannotBeMadeDefaultShowsError)
{
    // Scripts the answer 5 for MakeDefault. The row shows a plain "Error", without the number.
    machine.scriptedResults[QStringLiteral("MakeDefault")] = {5};
    WriteProfile({"chkPrinter=1", "PrinterName=Laser"});
    Run();
    EXPECT_EQ(view.lastResult(ResultRow::Printer), "Error red");
    EXPECT_TRUE(state.HadError);
}

TEST_F(Identity, GroupsRunInTheirOrder)
{
    WriteProfile({"chkIP=1", "IPradio=0", "chkDNS=1", "DNSradio=0", "chkComputername=1",
                  "ComputerName=laptop", "chkWorkgroup=1", "Workgroup=TEAM", "chkDNSDomain=1",
                  "DNSDomain=example.org", "chkWINS=1", "chkPrinter=1", "PrinterName=Laser"});
    Run();
    QStringList methods;
    for (const SimCall& call : After().calls)
        methods.append(call.method);
    // Switching the addresses to DHCP takes two calls, SetGateways and then EnableDHCP. WINS is
    // ticked without a WINSList key and is still sent. The order here is the groups' own, whatever
    // order the profile's keys have.
    EXPECT_EQ(
        methods,
        QStringList({"SetGateways", "EnableDHCP", "SetDNSServerSearchOrder", "SetComputerName",
                     "JoinWorkgroup", "SetDNSDomain", "SetWINSServer", "MakeDefault"}));
    EXPECT_FALSE(state.HadError);
}

} // namespace
} // namespace quillon
