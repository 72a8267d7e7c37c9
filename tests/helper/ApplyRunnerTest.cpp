// What the apply helper does with a request that decoded well: every step's values are checked
// before the first step changes anything, so a bad step anywhere leaves the machine as it was,
// and a link that is no network adapter of the machine (loopback) is never changed.
#include "helper/ApplyRunner.h"
#include "platform/sim/SimPlatform.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quillon {
namespace {

// Each test gets its own folder with a state file that describes two adapters, {eth0} and {lo}.
// The file is the only thing that calls have in common: Run and AddressesOf each open a new
// SimPlatform on it, so a test reads back what was saved, not what an earlier object remembers.
class ApplyRunner : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(statePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"hostName": "before-pc", "workgroup": "BEFORE", "adapters": [
            {"SettingID": "{eth0}", "MACAddress": "52:54:00:12:34:56", "IPEnabled": "True",
             "IPAddress": ["10.1.0.5"], "IPSubnet": ["255.255.255.0"]},
            {"SettingID": "{lo}", "MACAddress": "00:00:00:00:00:00", "IPEnabled": "True",
             "IPAddress": ["127.0.0.1"], "IPSubnet": ["255.0.0.0"]}]})");
    }

    // The platform lives only for this call, so a change shows in later checks only if it reached
    // the state file. The adapter goes by its link name here, such as eth0, while AddressesOf
    // takes the SettingID with its braces.
    ApplyOutcome Run(const QString& adapter, const std::vector<ApplyStep>& steps)
    {
        SimPlatform machine(statePath());
        return RunApplyRequest({adapter, steps}, machine.adapters(), machine.identity());
    }

    // An id that no adapter has gives an empty list, which fails a comparison with an expected
    // address instead of passing unnoticed.
    QStringList AddressesOf(const QString& settingId)
    {
        SimPlatform machine(statePath());
        QStringList addresses;
        for (const auto& adapter : machine.adapters().Connect())
            if (adapter->SettingID() == settingId)
                for (const IpAddress& a : adapter->ReadState().addresses)
                    addresses << a.address;
        return addresses;
    }

    QString statePath() const { return folder_.filePath("machine.json"); }

    QTemporaryDir folder_;
};

const ApplyStep kGoodStatic{ApplyOperation::EnableStatic, {"10.9.0.9", "255.255.0.0"}};
const ApplyStep kGoodName{ApplyOperation::SetComputerName, {"after-pc"}};

TEST_F(ApplyRunner, ABadStepAnywhereIsRefusedBeforeAnyStepIsApplied)
{
    // The faults include a line break inside a domain, a right-to-left override character in a
    // workgroup name and a host name where an address belongs.
    const ApplyStep bad[] = {
        {ApplyOperation::SetDNSDomain, {"corp.example\nnameserver 6.6.6.6"}},
        {ApplyOperation::SetGateways, {"10.9.0.1", "0"}},
        {ApplyOperation::JoinWorkgroup, {"EVIL\u202eWG"}},
        {ApplyOperation::SetDNSServers, {"10.0.0.53", "ns.example"}},
    };
    for (const ApplyStep& step : bad) {
        SCOPED_TRACE(step.values.join('|').toStdString());
        const ApplyOutcome outcome = Run("eth0", {kGoodStatic, kGoodName, step});
        EXPECT_TRUE(outcome.refusal.startsWith("step 3 ")) << qPrintable(outcome.refusal);
        EXPECT_NE(outcome.refusalCode, rc::Done);
        EXPECT_TRUE(outcome.codes.empty());
        // The reply has one code for each step of the request, although the outcome itself has
        // none: the two good steps answer NotApplied and the third carries the code of the
        // refusal.
        EXPECT_EQ(ReplyOf({"eth0", {kGoodStatic, kGoodName, step}}, outcome).codes,
                  (std::vector<ResultCode>{rc::NotApplied, rc::NotApplied, outcome.refusalCode}));
        EXPECT_EQ(AddressesOf("{eth0}"), QStringList{"10.1.0.5"});
        EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
    }
    // The same two good steps without a bad one do change the machine, so the unchanged state in
    // the loop comes from the refusal and not from steps without effect.
    const ApplyOutcome applied = Run("eth0", {kGoodStatic, kGoodName});
    EXPECT_EQ(applied.codes, (std::vector<ResultCode>{rc::Done, rc::Done}));
    EXPECT_EQ(AddressesOf("{eth0}"), QStringList{"10.9.0.9"});
}

// Each IPv6 fault gets the code the IPv4 steps answer for the same fault, before anything changes.
TEST_F(ApplyRunner, ABadIpv6StepIsRefusedWithTheCodeOfItsFault)
{
    const struct {
        QStringList values;
        ResultCode code;
    } bad[] = {
        {{"dhcp6", "0", "0"}, rc::InvalidParameter},
        {{"manual", "1", "2001:db8::5"}, rc::InvalidParameter},
        {{"manual", "1", "2001:db8::5", "0", "0"}, rc::InvalidSubnetMask},
        {{"manual", "1", "2001:db8::5%eth0", "64", "0"}, rc::InvalidIPAddress},
        {{"manual", "1", "10.0.0.5", "64", "0"}, rc::InvalidIPAddress},
        {{"manual", "1", "ff02::1", "64", "0"}, rc::InvalidIPAddress},
        {{"manual", "1", "::ffff:10.0.0.5", "64", "0"}, rc::InvalidIPAddress},
        {{"manual", "0", "1", "::1", "0"}, rc::InvalidGateway},
        {{"manual", "0", "1", "fe80::1;reboot", "0"}, rc::InvalidGateway},
        {{"manual", "0", "0", "2001:db8::53", "::"}, rc::InvalidIPAddress},
        {{"manual", "0", "0", "2001:db8::53\nnameserver 6.6.6.6"}, rc::InvalidIPAddress},
    };
    for (const auto& [values, code] : bad) {
        SCOPED_TRACE(values.join('|').toStdString());
        const ApplyOutcome outcome = Run("eth0", {kGoodStatic, {ApplyOperation::PutIpv6, values}});
        EXPECT_EQ(outcome.refusalCode, code);
        EXPECT_TRUE(outcome.codes.empty());
        EXPECT_EQ(AddressesOf("{eth0}"), QStringList{"10.1.0.5"});
    }
}

// The machine's names travel on the loopback link; nothing of the link's own is changed.
TEST_F(ApplyRunner, LoopbackAndMissingLinksAreNotChanged)
{
    // The state file has a lo but no eth9, and both get the same code. The name step goes first,
    // so it would have taken effect if steps were checked one at a time.
    for (const char* link : {"lo", "eth9"}) {
        SCOPED_TRACE(link);
        const ApplyOutcome outcome = Run(link, {kGoodName, kGoodStatic});
        EXPECT_EQ(outcome.refusalCode, rc::NotFound);
        EXPECT_TRUE(outcome.codes.empty());
        // Every step answers: the adapter's the refused adapter's code, the names "not applied".
        EXPECT_EQ(ReplyOf({link, {kGoodName, kGoodStatic}}, outcome).codes,
                  (std::vector<ResultCode>{rc::NotApplied, rc::NotFound}));
    }
    EXPECT_EQ(AddressesOf("{lo}"), QStringList{"127.0.0.1"});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
    // The same link is accepted when the request holds only a step for the machine's name, so it
    // is the adapter's step that gets a request for lo refused.
    EXPECT_EQ(Run("lo", {kGoodName}).codes, std::vector<ResultCode>{rc::Done});
}

} // namespace
} // namespace quillon
