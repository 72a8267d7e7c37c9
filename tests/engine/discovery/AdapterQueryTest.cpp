/*
 * Tests how the adapters of a simulated machine become discovered adapters: which ones the query
 * leaves out, and how the texts of the rest turn into a stored entry and a typed state. The tests
 * start from an adapter that passes the filters and change only the fields in question, so a
 * different result can be put down to that change.
 */
#include "DiscoveryFixture.h"

#include "engine/AdapterDiscovery.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Keeps the order of the query, so comparing the ids checks the order as well as the choice.
QStringList SettingIds(const QList<DiscoveredAdapter>& adapters)
{
    QStringList ids;
    for (const DiscoveredAdapter& a : adapters)
        ids.append(a.entry.settingId);
    return ids;
}

TEST(QueryAdapters, SkipsAdaptersThatFailAFilter)
{
    // The name labels a failure; spoil makes one change that alone must get the adapter refused.
    struct Case {
        const char* name;
        std::function<void(SimAdapter&)> spoil;
    };
    const std::vector<Case> filtered{
        {"no hardware address", [](SimAdapter& a) { a.macAddress.clear(); }},
        {"hardware address ends in zeros",
         [](SimAdapter& a) { a.macAddress = "52:54:00:00:00:00"; }},
        {"not IP-enabled", [](SimAdapter& a) { a.ipEnabled = false; }},
        {"NdisIP service", [](SimAdapter& a) { a.serviceName = "NdisIP"; }},
    };
    for (const Case& c : filtered) {
        SimAdapter spoiled = ListedAdapter("spoiled", "52:54:00:12:34:56");
        c.spoil(spoiled);
        // The spoiled adapter stands between two good ones, which shows that a refusal neither
        // ends the query nor disturbs the order.
        SimPlatform sim(MachineWith({ListedAdapter("first", "52:54:00:00:00:01"), spoiled,
                                     ListedAdapter("last", "52:54:00:00:00:02")}));
        EXPECT_EQ(SettingIds(QueryAdapters(sim.adapters())), (QStringList{"{first}", "{last}"}))
            << c.name;
    }
}

TEST(QueryAdapters, KeepsAddressesThatOnlyLookLikeFilteredOnes)
{
    // Zeros elsewhere than in the last three pairs, and a service name merely containing NdisIP.
    SimAdapter vendorZeros = ListedAdapter("vendor", "00:00:00:12:34:56");
    // The service name is compared whole: NdisIP is refused, NdisIP6 is kept.
    SimAdapter ndisLike = ListedAdapter("ndis", "52:54:00:12:34:57");
    ndisLike.serviceName = "NdisIP6";
    SimPlatform sim(MachineWith({vendorZeros, ndisLike}));
    EXPECT_EQ(SettingIds(QueryAdapters(sim.adapters())), (QStringList{"{vendor}", "{ndis}"}));
}

// The service's texts become the typed state: masks prefix lengths, gateways numbered by their
// order where the service reports no metrics, addresses in their usual form.
TEST(QueryAdapters, ReadsTheEntryAndTheTypedState)
{
    SimAdapter two = ListedAdapter("two", "52:54:00:12:34:56");
    two.dhcpEnabled = true;
    // The second address has padded octets, 006 and 010, which must come out as 6 and 10 in
    // decimal.
    two.ipAddress = QStringList{"192.168.5.10", "192.168.006.010"};
    two.ipSubnet = QStringList{"255.255.255.0", "255.255.0.0"};
    two.defaultIPGateway = QStringList{"192.168.5.1", "192.168.6.1"};
    two.gatewayCostMetric = std::nullopt;
    two.dnsServerSearchOrder = QStringList{"192.168.5.53"};
    two.ipv6 = {Ipv6Mode::Manual,
                {{"2001:db8::10", 64, std::nullopt, AddressFamily::Ipv6}},
                {{"fe80::1", 100}},
                {"2001:db8::53"}};
    SimPlatform sim(MachineWith({two}));

    const QList<DiscoveredAdapter> adapters = QueryAdapters(sim.adapters());
    // Stops the test here on a wrong count, since the lines below index the first adapter.
    ASSERT_EQ(adapters.size(), 1);
    const AdapterEntry entry{"[00000007] two adapter", "52:54:00:12:34:56", "e1000e", "{two}"};
    EXPECT_EQ(adapters[0].entry.caption, entry.caption);
    EXPECT_EQ(adapters[0].entry.macAddress, entry.macAddress);
    EXPECT_EQ(adapters[0].entry.serviceName, entry.serviceName);
    EXPECT_EQ(adapters[0].entry.settingId, entry.settingId);
    AdapterState expected;
    expected.dhcp = true;
    expected.addresses = {{"192.168.5.10", 24}, {"192.168.6.10", 16}};
    expected.gateways = {{"192.168.5.1", 1}, {"192.168.6.1", 2}};
    expected.dnsServers = QStringList{"192.168.5.53"};
    expected.dnsDomain = "lab.example";
    // IPv6 arrives typed already and passes through as it is, with its own gateway metric of 100.
    expected.ipv6 = two.ipv6;
    EXPECT_EQ(adapters[0].state, expected);
}

TEST(QueryAdapters, AnAdapterWithoutAddressHasNoAddressFields)
{
    const std::vector<std::pair<const char*, std::optional<QStringList>>> cases{
        {"unassigned address", QStringList{"0.0.0.0"}},
        {"unassigned first of two", QStringList{"0.0.0.0", "10.0.0.9"}},
        {"no address list", std::nullopt},
        {"empty address list", QStringList{}},
    };
    for (const auto& [name, addresses] : cases) {
        // This adapter still reports a gateway and a DNS server, so their absence below follows
        // from the address alone. The entry and the DNS domain stay.
        SimAdapter a = ListedAdapter("cable", "52:54:00:12:34:56");
        a.ipAddress = addresses;
        SimPlatform sim(MachineWith({a}));
        const QList<DiscoveredAdapter> adapters = QueryAdapters(sim.adapters());
        ASSERT_EQ(adapters.size(), 1) << name;
        const AdapterState& state = adapters[0].state;
        EXPECT_EQ(adapters[0].entry.settingId, "{cable}") << name;
        EXPECT_EQ(state.dnsDomain, "lab.example") << name;
        EXPECT_TRUE(state.addresses.empty()) << name;
        EXPECT_TRUE(state.gateways.empty()) << name;
        // Unset, which is not the same as a list without servers.
        EXPECT_EQ(state.dnsServers, std::nullopt) << name;
    }
}

TEST(QueryAdapters, AServiceThatCannotBeReachedIsAnError)
{
    SimState s = MachineWith({ListedAdapter("a", "52:54:00:12:34:56")});
    // Connecting throws, and the query must pass that on: an empty result would look like a
    // machine without adapters.
    s.connectFails = true;
    SimPlatform sim(s);
    EXPECT_THROW(QueryAdapters(sim.adapters()), PlatformError);
}

} // namespace
} // namespace quillon
