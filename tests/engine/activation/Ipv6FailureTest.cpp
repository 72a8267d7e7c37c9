// A failure the system names in its own words fails the IPv6 row with them.
#include "ActivationFixture.h"
#include "engine/ActivationProgress.h"
#include "engine/Ipv6Applier.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "platform/privileged/PrivilegedAdapterConfig.h"
#include "settings/Profile.h"

namespace quillon {
namespace {

class Ipv6Failure : public ActivationFixture { };

// The privileged side's answer when the system refused a change in its own words.
class RefusingChannel : public ApplyChannel {
public:
    std::vector<ResultCode> Run(const ApplyRequest&) const override
    {
        throw PlatformError("CreateUnicastIpAddressEntry 2001:db8::5/64 failed: 31 A device "
                            "attached to the system is not functioning.");
    }
};

// The row fails with the system's words, and nothing is thrown to end the activation.
TEST_F(Ipv6Failure, AFailureInTheSystemsWordsFailsTheRowWithThem)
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
