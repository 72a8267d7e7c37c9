#include "ActivationFixture.h"
#include "engine/ActivationProgress.h"
#include "engine/Ipv6Applier.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "platform/privileged/PrivilegedAdapterConfig.h"
#include "settings/Profile.h"

namespace quillon {
namespace {

class Ipv6Group : public ActivationFixture { };

// Until the platforms set IPv6, a ticked group says so in its row, the activation counts as
// failed, and the adapter's IPv4 groups are applied all the same; unticked, the row stays away.
TEST_F(Ipv6Group, TickedGroupReportsThatItIsNotAppliedAndUntickedShowsNoRow)
{
    struct Case {
        const char* keys;
        QString row; // empty: none
    };
    const Case cases[] = {
        {"chkIPv6=1\nIPv6Method=auto", LangText(Text::NotAvailableHere)},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5/64|",
         LangText(Text::NotAvailableHere)},
        {"chkIPv6=1\nIPv6Method=off", LangText(Text::NotAvailableHere)},
        {"chkIPv6=1\nIPv6Method=dhcp-only", LangText(Text::Ipv6MethodUnknown)},
        {"chkIPv6=0\nIPv6Method=manual", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        view.Reset();
        state = {};
        WriteProfile(QString::fromLatin1(c.keys).split('\n')
                     + QStringList{"chkDNS=1", "DNSradio=0"});
        Run();
        const QStringList rows = view.callsStartingWith("result lblIPv6Result");
        if (c.row.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty()) << rows.join('\n').toStdString();
            EXPECT_FALSE(state.HadError);
        } else {
            EXPECT_EQ(rows.value(rows.size() - 1), "result lblIPv6Result " + c.row + " red");
            EXPECT_TRUE(state.HadError);
        }
        EXPECT_TRUE(view.callsStartingWith("result lblDNSResult").value(1).endsWith("green"));
    }
}

// The privileged side's answer when the system refused a change in its own words.
class RefusingChannel : public ApplyChannel {
public:
    std::vector<ResultCode> Run(const ApplyRequest&) const override
    {
        throw PlatformError("CreateUnicastIpAddressEntry 2001:db8::5/64 failed: 31 A device "
                            "attached to the system is not functioning.");
    }
};

// Only its row fails, with the system's words, and the activation goes on.
TEST_F(Ipv6Group, AFailureInTheSystemsWordsFailsTheRowWithThem)
{
    sim = std::make_unique<SimPlatform>(machine);
    AdapterConfigList adapters = sim->adapters().Connect();
    PrivilegedAdapterConfig adapter(std::move(adapters.front()),
                                    std::make_shared<const RefusingChannel>());
    Ipv6Settings ipv6;
    ipv6.method = Ipv6Method::Manual;
    ipv6.addresses = {"2001:db8::5/64"};
    ActivationProgress progress(view, state, StartMode::Normal);
    ApplyIpv6(progress, adapter, ipv6);
    EXPECT_EQ(view.lastResult(ResultRow::IPv6), LangText(Text::Error) + " red");
    EXPECT_TRUE(view.calls().contains("tip lblIPv6Result CreateUnicastIpAddressEntry "
                                      "2001:db8::5/64 failed: 31 A device attached to the "
                                      "system is not functioning."));
    EXPECT_TRUE(state.HadError);
}

} // namespace
} // namespace quillon
