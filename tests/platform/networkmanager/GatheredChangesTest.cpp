// Whether a committed change shows in what NetworkManager reports afterwards, group by group.
#include "platform/networkmanager/GatheredChanges.h"
#include "platform/linux/netlink/Ipv4Text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

NmCurrentValues Static()
{
    NmCurrentValues now;
    now.addresses = QStringList({"10.0.0.10", "10.1.0.11"});
    now.masks = QStringList({"255.255.255.0", "255.255.0.0"});
    now.gateways = QStringList({"10.0.0.1", "10.0.0.2"});
    now.gatewayMetrics = QStringList({"1", "2"});
    now.dnsServers = QStringList({"10.0.0.53"});
    now.dnsDomain = QStringLiteral("corp.example");
    return now;
}

GatheredChanges OfficeAsked()
{
    GatheredChanges asked;
    // Asked in the engine's order: the results come in the fixed one.
    asked.dnsDomain(QStringLiteral("corp.example"));
    asked.dnsServers(QStringList({" 10.0.0.53"}));
    asked.gateways({{0, *ParseIpv4(QStringLiteral("10.0.0.1")), 1, 0},
                    {0, *ParseIpv4(QStringLiteral("10.0.0.2")), 2, 0}});
    asked.staticAddresses({{0, *ParseIpv4(QStringLiteral("10.1.0.11")), 16},
                           {0, *ParseIpv4(QStringLiteral("10.0.0.10")), 24}});
    return asked;
}

std::vector<ResultCode> Codes(const std::vector<GroupResult>& results)
{
    std::vector<ResultCode> codes;
    for (const GroupResult& result : results)
        codes.push_back(result.code);
    return codes;
}

TEST(GatheredChanges, EachGroupIsDoneWhenTheAdapterShowsItInTheFixedOrder)
{
    const GatheredChanges asked = OfficeAsked();
    const std::vector<GroupResult> results = asked.results({Static()});
    ASSERT_EQ(4u, results.size());
    EXPECT_EQ(AdapterGroup::Addresses, results[0].group);
    EXPECT_EQ(AdapterGroup::Gateways, results[1].group);
    EXPECT_EQ(AdapterGroup::DnsServers, results[2].group);
    EXPECT_EQ(AdapterGroup::DnsDomain, results[3].group);
    EXPECT_EQ((std::vector<ResultCode>{0, 0, 0, 0}), Codes(results));
    EXPECT_TRUE(asked.shownBy({Static()}));
}

TEST(GatheredChanges, AGroupTheAdapterDoesNotShowFailsAlone)
{
    struct Case {
        const char* what;
        void (*change)(NmCurrentValues&);
        std::vector<ResultCode> codes;
    };
    const Case cases[] = {
        {"an address missing",
         [](NmCurrentValues& v) { v.addresses = QStringList({"10.0.0.10"}); },
         {65, 0, 0, 0}},
        {"another mask",
         [](NmCurrentValues& v) {
             v.masks = QStringList({"255.255.255.0", "255.255.255.0"});
         },
         {65, 0, 0, 0}},
        {"DHCP runs it", [](NmCurrentValues& v) { v.dhcp = true; }, {65, 0, 0, 0}},
        {"another metric",
         [](NmCurrentValues& v) {
             v.gatewayMetrics = QStringList({"1", "5"});
         },
         {0, 65, 0, 0}},
        {"the lease's name server",
         [](NmCurrentValues& v) { v.dnsServers = QStringList({"10.0.0.254"}); },
         {0, 0, 65, 0}},
        {"no domain", [](NmCurrentValues& v) { v.dnsDomain.clear(); }, {0, 0, 0, 65}},
    };
    for (const Case& c : cases) {
        NmCurrentValues now = Static();
        c.change(now);
        EXPECT_EQ(c.codes, Codes(OfficeAsked().results({now}))) << c.what;
        EXPECT_FALSE(OfficeAsked().shownBy({now})) << c.what;
    }
}

TEST(GatheredChanges, DhcpIsDoneWithALeaseAndTheLeaseMayBringGatewaysAndADomain)
{
    GatheredChanges asked;
    asked.gateways({});
    asked.automaticAddresses();
    asked.dnsServers(std::nullopt);
    asked.dnsDomain(QString());
    NmCurrentValues lease = Static();
    lease.dhcp = true;
    EXPECT_EQ((std::vector<ResultCode>{0, 0, 0, 0}), Codes(asked.results({lease})));
    NmCurrentValues noLease;
    noLease.dhcp = true;
    EXPECT_EQ(65u, asked.results({noLease}).front().code);
    // A commit that failed gives its failure to every group.
    EXPECT_EQ((std::vector<ResultCode>{81, 81, 81, 81}), Codes(asked.results({lease}, 81)));
}

// NetworkManager publishes addresses and routes later than the kernel has them, and a kernel
// read can miss a route NetworkManager has: either view showing a group is enough.
TEST(GatheredChanges, AGroupIsShownWhenOneViewShowsIt)
{
    NmCurrentValues kernel = Static();
    kernel.gateways.reset();
    kernel.gatewayMetrics.reset();
    NmCurrentValues networkManager = Static();
    networkManager.addresses = QStringList({"10.0.0.99"});
    networkManager.masks = QStringList({"255.255.255.0"});
    EXPECT_EQ((std::vector<ResultCode>{0, 0, 0, 0}),
              Codes(OfficeAsked().results({kernel, networkManager})));
    EXPECT_EQ((std::vector<ResultCode>{0, 65, 0, 0}), Codes(OfficeAsked().results({kernel})));
    EXPECT_FALSE(OfficeAsked().shownBy({networkManager}));
}

TEST(GatheredChanges, NothingAskedGivesNoResults)
{
    EXPECT_TRUE(GatheredChanges().empty());
    EXPECT_TRUE(GatheredChanges().results({Static()}).empty());
}

} // namespace
} // namespace quillon
