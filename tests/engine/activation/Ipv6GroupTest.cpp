#include "ActivationFixture.h"
#include "lang/LangText.h"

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
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5/64|", LangText(Text::NotAvailableHere)},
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

} // namespace
} // namespace quillon
