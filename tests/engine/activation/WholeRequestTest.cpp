// A channel that takes an activation whole (the Windows apply service, the Linux apply helper):
// the changes of the adapter, the machine's names and WINS go as one request, checked whole on
// the other side, and every row waits for its reply. A refused value applies nothing, and every
// row says so. A channel that takes one step at a time still gets one request per step.
#include "ActivationFixture.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "platform/privileged/ApplySteps.h"
#include "platform/privileged/DesktopAuthorizedPlatform.h"
#include "platform/privileged/ServiceStepCheck.h"

namespace quillon {
namespace {

// The privileged side in this process: each request recorded, then checked and applied to the
// simulated machine as the service does, or refused with `failure` as a channel that cannot
// reach it.
class RecordingChannel : public ApplyChannel {
public:
    RecordingChannel(SimPlatform& machine, bool whole) : machine_(machine), whole_(whole) { }

    std::vector<ResultCode> Run(const ApplyRequest& request) const override
    {
        requests.push_back(request);
        if (!failure.empty())
            throw PlatformError(failure);
        return ReplyOf(request,
                       RunCheckedApplyRequest(request, CheckServiceStep, machine_.adapters(),
                                              machine_.identity()))
            .codes;
    }
    bool TakesWholeActivation() const override { return whole_; }

    mutable std::vector<ApplyRequest> requests;
    std::string failure;

private:
    SimPlatform& machine_;
    bool whole_;
};

QStringList Operations(const ApplyRequest& request)
{
    QStringList words;
    for (const ApplyStep& step : request.steps)
        words << QString::fromLatin1(
            EncodeApplyRequest({request.adapter, {step}}).split('\n').at(2).split(' ').front());
    return words;
}

const QStringList kEveryGroup = {"chkIP=1",
                                 "IPradio=1",
                                 "IPList=10.0.0.5:255.255.255.0|",
                                 "GatewayList=10.0.0.1|",
                                 "chkDNS=1",
                                 "DNSradio=1",
                                 "DNSList=10.0.0.53|",
                                 "chkComputername=1",
                                 "ComputerName=lab",
                                 "chkWorkgroup=1",
                                 "Workgroup=TEAM",
                                 "chkDNSDomain=1",
                                 "DNSDomain=corp.example",
                                 "chkWINS=1",
                                 "WINSList=10.0.0.7|10.0.0.8|10.0.0.9|"};

const ResultRow kGatheredRows[] = {
    ResultRow::IP,        ResultRow::Gateway,   ResultRow::DNS, ResultRow::Computername,
    ResultRow::Workgroup, ResultRow::DNSDomain, ResultRow::WINS};

class WholeRequest : public ActivationFixture {
protected:
    WholeRequest() { machine.adapters[1].macAddress = QStringLiteral("52:54:00:12:34:56"); }

    void RunThrough(bool whole, const std::string& failure = {})
    {
        auto direct = std::make_unique<SimPlatform>(machine);
        SimPlatform& simulated = *direct;
        channel = std::make_shared<RecordingChannel>(simulated, whole);
        channel->failure = failure;
        DesktopAuthorizedPlatform platform(std::move(direct), channel);
        RunActivation(platform, view, state, Request());
        after = simulated.state();
    }

    // Whether every row of the request waited until the reply came: no row's outcome is shown
    // before the last of them was under way.
    bool RowsWaitedForTheReply() const
    {
        qsizetype lastUnderWay = -1;
        qsizetype firstOutcome = view.calls().size();
        for (const ResultRow row : kGatheredRows) {
            const QString prefix = "result " + LabelName(row) + " ";
            for (qsizetype i = 0; i < view.calls().size(); ++i) {
                if (!view.calls()[i].startsWith(prefix))
                    continue;
                if (view.calls()[i].startsWith(prefix + "..."))
                    lastUnderWay = std::max(lastUnderWay, i);
                else
                    firstOutcome = std::min(firstOutcome, i);
            }
        }
        return lastUnderWay >= 0 && lastUnderWay < firstOutcome;
    }

    std::shared_ptr<RecordingChannel> channel;
    SimState after;
};

TEST_F(WholeRequest, AnActivationIsOneRequestAndEveryRowShowsItsReply)
{
    WriteProfile(kEveryGroup + QStringList{"chkPrinter=1", "PrinterName=Laser"});
    RunThrough(true);
    ASSERT_EQ(channel->requests.size(), 1u);
    EXPECT_EQ(channel->requests.front().adapter, "eth0");
    EXPECT_EQ(Operations(channel->requests.front()),
              QStringList({"static", "gateways", "dns", "computer-name", "workgroup", "dns-domain",
                           "wins", "wins-list"}));
    for (const ResultRow row : kGatheredRows) {
        SCOPED_TRACE(LabelName(row).toStdString());
        EXPECT_EQ(view.lastResult(row), "OK green");
    }
    EXPECT_TRUE(RowsWaitedForTheReply());
    // The printer is the user's own, after the request.
    EXPECT_EQ(view.lastResult(ResultRow::Printer), "OK green");
    EXPECT_FALSE(state.HadError);
    const SimAdapter& adapter = after.adapters[1];
    EXPECT_EQ(adapter.ipAddress, QStringList{"10.0.0.5"});
    EXPECT_EQ(adapter.defaultIPGateway, QStringList{"10.0.0.1"});
    EXPECT_EQ(adapter.dnsDomain, "corp.example");
    EXPECT_EQ(adapter.winsPrimaryServer, "10.0.0.7");
    EXPECT_EQ(after.hostName, "lab");
    EXPECT_EQ(after.workgroup, "TEAM");
}

TEST_F(WholeRequest, ARefusedValueAppliesNothingAndEveryRowSaysSo)
{
    WriteProfile(QStringList{"chkIP=1", "IPradio=1", "IPList=127.0.0.5:255.0.0.0|"}
                 + kEveryGroup.mid(3));
    RunThrough(true);
    ASSERT_EQ(channel->requests.size(), 1u);
    EXPECT_EQ(view.lastResult(ResultRow::IP), LangText(Text::Invalid) + " red");
    EXPECT_TRUE(view.calls().contains("tip lblIPResult " + LangText(Text::InvalidAddress)));
    for (const ResultRow row : kGatheredRows) {
        if (row == ResultRow::IP)
            continue;
        SCOPED_TRACE(LabelName(row).toStdString());
        EXPECT_EQ(view.lastResult(row), LangText(Text::NotApplied) + " red");
        EXPECT_TRUE(view.calls().contains("tip " + LabelName(row) + " "
                                          + LangText(Text::NotAppliedOtherRefused)));
    }
    EXPECT_TRUE(state.HadError);
    EXPECT_EQ(after.adapters[1], machine.adapters[1]);
    EXPECT_EQ(after.hostName, machine.hostName);
    EXPECT_EQ(after.workgroup, machine.workgroup);
}

// The whole name-server list that cannot be stored fails the WINS row with the words it has one
// by one; the rest of the request stands, and so the activation goes on.
TEST_F(WholeRequest, ANameServerListThatCannotBeStoredFailsOnlyTheWinsRow)
{
    machine.nameServerListError = 2;
    WriteProfile(kEveryGroup + QStringList{"chkPrinter=1", "PrinterName=Laser"});
    RunThrough(true);
    ASSERT_EQ(channel->requests.size(), 1u);
    EXPECT_EQ(view.lastResult(ResultRow::WINS), LangText(Text::Error) + " red");
    EXPECT_TRUE(view.calls().contains("tip lblWINSResult REG_MULTI_SZ Write Error (2)"));
    for (const ResultRow row : kGatheredRows) {
        if (row != ResultRow::WINS) {
            EXPECT_EQ(view.lastResult(row), "OK green") << qPrintable(LabelName(row));
        }
    }
    EXPECT_EQ(view.lastResult(ResultRow::Printer), "OK green");
    EXPECT_EQ(after.hostName, "lab");
}

// The service out of reach at the commit: no row stays "..."; each says why, and the
// activation ends there.
TEST_F(WholeRequest, AChannelThatFailsAtTheCommitFailsEveryWaitingRow)
{
    WriteProfile(kEveryGroup + QStringList{"chkPrinter=1", "PrinterName=Laser"});
    RunThrough(true, "the apply service: its pipe cannot be opened");
    ASSERT_EQ(channel->requests.size(), 1u);
    for (const ResultRow row : kGatheredRows) {
        SCOPED_TRACE(LabelName(row).toStdString());
        EXPECT_EQ(view.lastResult(row), LangText(Text::Error) + " red");
        EXPECT_TRUE(view.calls().contains("tip " + LabelName(row)
                                          + " the apply service: its pipe cannot be opened"));
    }
    EXPECT_EQ(view.lastResult(ResultRow::Printer), "");
    EXPECT_EQ(after.adapters[1], machine.adapters[1]);
}

// A channel of single steps: a request per step, each row done as its step answers.
TEST_F(WholeRequest, AChannelOfSingleStepsGetsARequestPerStep)
{
    WriteProfile(kEveryGroup);
    RunThrough(false);
    EXPECT_EQ(channel->requests.size(), 8u);
    for (const ResultRow row : kGatheredRows)
        EXPECT_EQ(view.lastResult(row), "OK green");
    EXPECT_FALSE(RowsWaitedForTheReply());
    EXPECT_EQ(after.hostName, "lab");
}

} // namespace
} // namespace quillon
