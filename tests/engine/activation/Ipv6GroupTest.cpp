/*
 * Runs one activation for each way a profile can set, misstate or leave out IPv6, and compares the
 * row, the PutIpv6 call and the adapter afterwards. The adapter gets the same manual IPv6 before
 * each run, so a refused or unticked case can be seen to leave it alone. The profiles also tick
 * DNS, which shows that an IPv6 failure does not stop the IPv4 groups.
 */
#include "ActivationFixture.h"
#include "lang/LangText.h"

namespace quillon {
namespace {

class Ipv6Group : public ActivationFixture {
protected:
    Ipv6Group()
    {
        SimAdapter& adapter = *machine.adapter(kAdapterId);
        // The automatic address is derived from this MAC: ff:fe goes into its middle and one bit
        // of the first byte is flipped (52 becomes 50), so fd77::/64 gives
        // fd77::5054:ff:fe12:3456.
        adapter.macAddress = QStringLiteral("52:54:00:12:34:56");
        adapter.routerAdvertisement = {"fd77::/64", "fe80::1", {"fd77::53"}};
    }
};

IpAddress V6(const char* address, int prefixLength)
{
    return {address, prefixLength, std::nullopt, AddressFamily::Ipv6};
}

// The profile's method reaches the adapter's IPv6 and nothing else, and its row says how it
// went; the IPv4 groups are applied all the same. Unticked, there is no row and no change.
TEST_F(Ipv6Group, TheProfilesMethodReachesTheAdapterAndItsRowSaysHow)
{
    // Its address, gateway and DNS server occur in no expected result of a change, so a leftover
    // would be noticed.
    const Ipv6State before{
        Ipv6Mode::Manual, {V6("2001:db8:9::9", 64)}, {{"2001:db8:9::1", 5}}, {"2001:db8:9::53"}};
    struct Case {
        const char* keys;
        QString row; // empty: none
        Ipv6State after;
        int answer = 0; // the simulated machine's to PutIpv6; -1: not called
    };
    // Addresses are compared in their short form, so 2001:DB8:0::5 comes back as 2001:db8::5.
    // Gateway metric 0 ends up as the simulated default, while 20 is kept. Answers 70, 66 and 71
    // come from the machine itself, so those values do reach PutIpv6; an unknown method is refused
    // before it.
    const Case cases[] = {
        {"chkIPv6=1\nIPv6Method=auto",
         "OK green",
         {Ipv6Mode::Automatic,
          {V6("fd77::5054:ff:fe12:3456", 64)},
          {{"fe80::1", kSimIpv6RouteMetric}},
          {"fd77::53"}}},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:DB8:0::5/64|2001:db8:1::5/48|\n"
         "IPv6Gateway=fe80::1\nIPv6GatewayMetric=0\nIPv6DNSList=2001:db8::53|",
         "OK green",
         {Ipv6Mode::Manual,
          {V6("2001:db8::5", 64), V6("2001:db8:1::5", 48)},
          {{"fe80::1", kSimIpv6RouteMetric}},
          {"2001:db8::53"}}},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5/64|\nIPv6Gateway=2001:db8::1\n"
         "IPv6GatewayMetric=20",
         "OK green",
         {Ipv6Mode::Manual, {V6("2001:db8::5", 64)}, {{"2001:db8::1", 20}}, {}}},
        {"chkIPv6=1\nIPv6Method=off", "OK green", {Ipv6Mode::Off, {}, {}, {}}},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=fe80::5/64|", "Invalid red", before, 70},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5|", "Invalid red", before, 66},
        {"chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5/64|\nIPv6Gateway=ff02::2",
         "Invalid red", before, 71},
        {"chkIPv6=1\nIPv6Method=dhcp-only", LangText(Text::Ipv6MethodUnknown) + " red", before, -1},
        {"chkIPv6=0\nIPv6Method=off", QString(), before, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        view.Reset();
        // Clears HadError, which a red case would otherwise pass on to the next.
        state = {};
        machine.adapter(kAdapterId)->ipv6 = before;
        WriteProfile(QString::fromLatin1(c.keys).split('\n')
                     + QStringList{"chkDNS=1", "DNSradio=0"});
        Run();
        const QStringList rows = view.callsStartingWith("result lblIPv6Result");
        if (c.row.isEmpty())
            EXPECT_TRUE(rows.isEmpty()) << rows.join('\n').toStdString();
        else
            EXPECT_EQ(rows.value(rows.size() - 1), "result lblIPv6Result " + c.row);
        const QList<SimCall> calls = CallsOf("PutIpv6");
        if (c.answer < 0) {
            EXPECT_TRUE(calls.isEmpty());
        } else {
            // Must stop the test on failure, because front() needs a call to be there.
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls.front().result, static_cast<std::uint32_t>(c.answer));
        }
        EXPECT_EQ(state.HadError, c.row.endsWith("red"));
        // Kept in a variable because the reference below points into it.
        const SimState machineAfter = After();
        const SimAdapter& after = *machineAfter.adapter(kAdapterId);
        EXPECT_EQ(after.ipv6, c.after);
        EXPECT_EQ(after.ipAddress, machine.adapter(kAdapterId)->ipAddress);
        // The first DNS line is "...", the second the result.
        EXPECT_TRUE(view.callsStartingWith("result lblDNSResult").value(1).endsWith("green"));
    }
}

} // namespace
} // namespace quillon
