// An adapter whose service commits an activation's network groups at once (NetworkManager):
// the rows wait for the commit, which comes once, after the last network group or at a stop
// request, and shows what the service read back.
#include "ActivationFixture.h"
#include "WrappedAdaptersPlatform.h"

namespace quillon {
namespace {

// Gathers every network group and commits them with the answers given; everything else is the
// simulated machine's.
class GatheringAdapter : public AdapterConfig {
public:
    GatheringAdapter(std::unique_ptr<AdapterConfig> inner, QStringList& log,
                     std::vector<GroupResult> committed)
        : inner_(std::move(inner)), log_(log), committed_(std::move(committed))
    {
    }
    void BeginChanges() override { log_ << QStringLiteral("begin"); }
    std::vector<GroupResult> CommitChanges() override
    {
        log_ << QStringLiteral("commit");
        return std::exchange(committed_, {});
    }
    QString SettingID() const override { return inner_->SettingID(); }
    QString MACAddress() const override { return inner_->MACAddress(); }
    QString ServiceName() const override { return inner_->ServiceName(); }
    AdapterName Name() const override { return inner_->Name(); }
    bool IPEnabled() const override { return inner_->IPEnabled(); }
    bool DHCPEnabled() const override { return inner_->DHCPEnabled(); }
    // The addresses and the DNS domain; no gateways or DNS servers.
    AdapterState ReadState() const override
    {
        AdapterState state = inner_->ReadState();
        state.gateways.clear();
        state.dnsServers.reset();
        return state;
    }
    QString WINSPrimaryServer() const override { return inner_->WINSPrimaryServer(); }
    QString WINSSecondaryServer() const override { return inner_->WINSSecondaryServer(); }
    ResultCode EnableStatic(const QStringList&, const QStringList&) override
    {
        return gathered("EnableStatic");
    }
    ResultCode SetGateways(const QStringList&, const std::optional<QStringList>&) override
    {
        return gathered("SetGateways");
    }
    ResultCode EnableDHCP() override { return gathered("EnableDHCP"); }
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>&) override
    {
        return gathered("SetDNSServerSearchOrder");
    }
    ResultCode SetDNSDomain(const QString&) override { return gathered("SetDNSDomain"); }
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override
    {
        return inner_->SetWINSServer(primary, secondary);
    }

private:
    ResultCode gathered(const char* call)
    {
        log_ << QString::fromLatin1(call);
        return rc::Gathered;
    }

    std::unique_ptr<AdapterConfig> inner_;
    QStringList& log_;
    std::vector<GroupResult> committed_;
};

class GatheredGroups : public ActivationFixture {
protected:
    void RunGathering(std::vector<GroupResult> committed)
    {
        sim = std::make_unique<SimPlatform>(machine);
        WrappedAdaptersPlatform platform(*sim, [&](std::unique_ptr<AdapterConfig> adapter) {
            return std::make_unique<GatheringAdapter>(std::move(adapter), log, committed);
        });
        RunActivation(platform, view, state, Request());
    }

    QStringList log;
};

const std::vector<GroupResult> kAllButTheServers = {{AdapterGroup::Addresses, rc::Done},
                                                    {AdapterGroup::Gateways, rc::Done},
                                                    {AdapterGroup::DnsServers, 65},
                                                    {AdapterGroup::DnsDomain, rc::Done}};

TEST_F(GatheredGroups, RowsWaitForOneCommitAfterTheLastNetworkGroupAndShowItsAnswers)
{
    WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.255.255.0|", "chkDNS=1",
                  "DNSradio=1", "DNSList=10.0.0.53|", "chkComputername=1", "ComputerName=lab",
                  "chkDNSDomain=1", "DNSDomain=corp.example"});
    RunGathering(kAllButTheServers);
    EXPECT_EQ(log,
              QStringList({"begin", "EnableStatic", "SetGateways", "SetDNSServerSearchOrder",
                           "SetDNSDomain", "commit"}));
    EXPECT_EQ(view.callsStartingWith("result lblIPResult"),
              QStringList({"result lblIPResult ... window", "result lblIPResult ... window",
                           "result lblIPResult OK green"}));
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "Error: 65 red");
    EXPECT_EQ(view.lastResult(ResultRow::DNSDomain), "OK green");
    // The PC name is not gathered: its row is done before the network rows.
    EXPECT_LT(view.calls().indexOf("result lblComputernameResult OK green"),
              view.calls().indexOf("result lblIPResult OK green"));
    EXPECT_TRUE(state.HadError);
}

TEST_F(GatheredGroups, AStopRequestCommitsWhatWasGatheredBeforeIt)
{
    WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.255.255.0|", "chkDNS=1",
                  "DNSradio=1", "DNSList=10.0.0.53|", "chkDNSDomain=1", "DNSDomain=corp.example"});
    view.PressButtonAfter("result lblDNSResult ...");
    RunGathering({{AdapterGroup::Addresses, rc::Done},
                  {AdapterGroup::Gateways, rc::Done},
                  {AdapterGroup::DnsServers, rc::Done}});
    EXPECT_FALSE(log.contains("SetDNSDomain"));
    EXPECT_EQ(log.count("commit"), 1);
    EXPECT_EQ(view.lastResult(ResultRow::IP), "OK green");
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "OK green");
    EXPECT_TRUE(view.calls().contains("caption Cancelled"));
}

// A group that fails after the gathered ones (the whole WINS list not stored) ends the activation
// as ever, but what was gathered before it is made and shown, as it would have been one by one.
TEST_F(GatheredGroups, AFailingGroupCommitsWhatWasGatheredBeforeIt)
{
    machine.nameServerListError = 1;
    WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.255.255.0|", "chkWINS=1",
                  "WINSList=10.0.0.7|10.0.0.8|10.0.0.9|", "chkPrinter=1", "PrinterName=Laser"});
    RunGathering({{AdapterGroup::Addresses, rc::Done}, {AdapterGroup::Gateways, rc::Done}});
    EXPECT_EQ(log.count("commit"), 1);
    EXPECT_EQ(view.lastResult(ResultRow::IP), "OK green");
    EXPECT_EQ(view.lastResult(ResultRow::Gateway), "OK green");
    EXPECT_EQ(view.lastResult(ResultRow::WINS), "Error red");
    EXPECT_TRUE(view.calls().contains("tip lblWINSResult REG_MULTI_SZ Write Error (1)"));
    EXPECT_EQ(view.lastResult(ResultRow::Printer), "");
}

} // namespace
} // namespace quillon
