// The checks of a profile's IPv6 values, and whether NetworkManager's IPv6 configuration after a
// commit shows them (no daemon needed).
#include "platform/networkmanager/GatheredChanges.h"
#include "platform/networkmanager/Ipv6Input.h"

#include "Ipv6Values.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::Manual;
using test::V6;

TEST(Ipv6Setting, BadValuesGetTheCodesOfTheIpv4Methods)
{
    struct Case {
        const char* what;
        Ipv6State wanted;
        ResultCode code;
    };
    const Case cases[] = {
        {"no IPv6 address", Manual({V6("10.0.0.1", 64)}, {}, {}), rc::InvalidIPAddress},
        {"a zone", Manual({V6("fd77::10%eth7", 64)}, {}, {}), rc::InvalidIPAddress},
        {"unspecified", Manual({V6("::", 64)}, {}, {}), rc::InvalidIPAddress},
        {"loopback", Manual({V6("::1", 128)}, {}, {}), rc::InvalidIPAddress},
        {"multicast", Manual({V6("ff02::1", 64)}, {}, {}), rc::InvalidIPAddress},
        {"blanks", Manual({V6(" fd77::10", 64)}, {}, {}), rc::InvalidIPAddress},
        {"IPv4 in IPv6 form", Manual({V6("::ffff:10.0.0.1", 64)}, {}, {}), rc::InvalidIPAddress},
        {"link-local address", Manual({V6("fe80::5", 64)}, {}, {}), rc::InvalidIPAddress},
        {"prefix 0", Manual({V6("fd77::10", 0)}, {}, {}), rc::InvalidSubnetMask},
        {"prefix 129", Manual({V6("fd77::10", 129)}, {}, {}), rc::InvalidSubnetMask},
        {"bad gateway", Manual({V6("fd77::10", 64)}, {{"fd77::zz", 0, 0}}, {}), rc::InvalidGateway},
        {"multicast gateway", Manual({V6("fd77::10", 64)}, {{"ff02::2", 0, 0}}, {}),
         rc::InvalidGateway},
        {"bad DNS server", Manual({V6("fd77::10", 64)}, {}, {"fd77::53", "10.0.0.53"}),
         rc::InvalidIPAddress},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, CheckIpv6(c.wanted).result) << c.what;

    const Ipv6Input good =
        CheckIpv6(Manual({V6("FD77:0:0::0010", 64)}, {{"FE80::1", 3, 0}}, {"2001:DB8:0::53"}));
    ASSERT_EQ(rc::Done, good.result);
    EXPECT_EQ(Manual({V6("fd77::10", 64)}, {{"fe80::1", 3, 0}}, {"2001:db8::53"}), good.state);
    // Automatic and Off take nothing given with them.
    EXPECT_EQ((Ipv6State{Ipv6Mode::Off, {}, {}, {}}),
              CheckIpv6({Ipv6Mode::Off, {V6("bad", 64)}, {}, {"bad"}}).state);
}

TEST(Ipv6Setting, TheGroupIsDoneWhenTheDeviceShowsIt)
{
    const Ipv6State office =
        Manual({V6("fd77::10", 64), V6("fd78::10", 64)}, {{"fd77::1", 0, 0}}, {"fd77::53"});
    NmCurrentValues shown;
    shown.ipv6 =
        Manual({V6("fd78::10", 64), V6("fd77::10", 64)}, {{"fd77::1", 100, 0}}, {"fd77::53"});
    struct Case {
        const char* what;
        Ipv6State asked;
        void (*change)(Ipv6State&);
        ResultCode code;
    };
    const Case cases[] = {
        {"manual in any order, the system's metric", office, [](Ipv6State&) {}, rc::Done},
        {"an address missing", office, [](Ipv6State& s) { s.addresses.pop_back(); },
         rc::UnknownFailure},
        {"another gateway", office, [](Ipv6State& s) { s.gateways[0].address = "fd77::2"; },
         rc::UnknownFailure},
        {"a metric asked for and not shown",
         Manual(office.addresses, {{"fd77::1", 5, 0}}, office.dnsServers), [](Ipv6State&) {},
         rc::UnknownFailure},
        {"other servers", office, [](Ipv6State& s) { s.dnsServers = {"fd77::54"}; },
         rc::UnknownFailure},
        {"another mode", office, [](Ipv6State& s) { s.mode = Ipv6Mode::Automatic; },
         rc::UnknownFailure},
        {"automatic, whatever the network brings",
         {Ipv6Mode::Automatic, {}, {}, {}},
         [](Ipv6State& s) { s.mode = Ipv6Mode::Automatic; },
         rc::Done},
        {"off without addresses",
         {Ipv6Mode::Off, {}, {}, {}},
         [](Ipv6State& s) {
             s = {Ipv6Mode::Off, {}, {}, {}};
         },
         rc::Done},
        {"off with addresses still there",
         {Ipv6Mode::Off, {}, {}, {}},
         [](Ipv6State& s) { s.mode = Ipv6Mode::Off; },
         rc::UnknownFailure},
    };
    for (const Case& c : cases) {
        NmCurrentValues now = shown;
        c.change(now.ipv6);
        GatheredChanges asked;
        asked.dnsServers(std::nullopt);
        asked.ipv6(c.asked);
        const std::vector<GroupResult> results = asked.results({now});
        ASSERT_EQ(2u, results.size()) << c.what;
        EXPECT_EQ(AdapterGroup::Ipv6, results[0].group) << c.what;
        EXPECT_EQ(c.code, results[0].code) << c.what;
    }
}

} // namespace
} // namespace quillon
