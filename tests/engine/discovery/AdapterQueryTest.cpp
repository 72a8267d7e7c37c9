/*
 * Checks which adapters QueryAdapters lets through and what it puts into each snapshot. The tests
 * start from ListedAdapter, which passes the filters, and change the fields under test, so a
 * different result can be traced to that change. The resulting adapters go into a SimPlatform, and
 * the snapshots are compared by setting id or field by field. A connection failure is expected as
 * an exception, which keeps it apart from an empty result.
 */
#include "DiscoveryFixture.h"

#include "engine/AdapterDiscovery.h"
#include "platform/PlatformError.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Reduces snapshots to their ids in query order, so one comparison covers both which adapters were
// kept and their sequence.
QStringList SettingIds(const QList<AdapterSnapshot>& snapshots)
{
    QStringList ids;
    for (const AdapterSnapshot& s : snapshots)
        ids.append(s[SnapSettingID]);
    return ids;
}

TEST(QueryAdapters, SkipsAdaptersThatFailAFilter)
{
    struct Case {
        const char* name;
        // Breaks a single field of an adapter that would otherwise be listed.
        std::function<void(SimAdapter&)> spoil;
    };
    // The "true" row pins down that the flag is compared with its exact case: ListedAdapter leaves
    // ipEnabled at its default, which passes, while lower case is filtered like "False".
    const std::vector<Case> filtered{
        {"no hardware address", [](SimAdapter& a) { a.macAddress.clear(); }},
        {"hardware address ends in zeros",
         [](SimAdapter& a) { a.macAddress = "52:54:00:00:00:00"; }},
        {"not IP-enabled", [](SimAdapter& a) { a.ipEnabled = "False"; }},
        {"IP-enabled in other case", [](SimAdapter& a) { a.ipEnabled = "true"; }},
        {"IP-enabled absent", [](SimAdapter& a) { a.ipEnabled.clear(); }},
        {"NdisIP service", [](SimAdapter& a) { a.serviceName = "NdisIP"; }},
    };
    for (const Case& c : filtered) {
        SimAdapter spoiled = ListedAdapter("spoiled", "52:54:00:12:34:56");
        c.spoil(spoiled);
        // The spoiled adapter stands between two good ones, so the query has to skip it and go on;
        // stopping there would lose {last}.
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
    SimAdapter ndisLike = ListedAdapter("ndis", "52:54:00:12:34:57");
    ndisLike.serviceName = "NdisIP6";
    SimPlatform sim(MachineWith({vendorZeros, ndisLike}));
    EXPECT_EQ(SettingIds(QueryAdapters(sim.adapters())), (QStringList{"{vendor}", "{ndis}"}));
}

TEST(QueryAdapters, FillsTheTenFieldsInOrder)
{
    SimAdapter two = ListedAdapter("two", "52:54:00:12:34:56");
    two.dhcpEnabled = "True";
    two.ipAddress = QStringList{"192.168.5.10", "192.168.6.10"};
    two.ipSubnet = QStringList{"255.255.255.0", "255.255.0.0"};
    two.defaultIPGateway = QStringList{"192.168.5.1", "192.168.6.1"};
    // A list that is absent altogether must give an empty string, and its field must keep its
    // place.
    two.dnsServerSearchOrder = std::nullopt;
    SimPlatform sim(MachineWith({two}));

    const QList<AdapterSnapshot> snapshots = QueryAdapters(sim.adapters());
    ASSERT_EQ(snapshots.size(), 1);
    // The positions have to agree with the Snap constants used as indexes elsewhere. Gateways and
    // DNS servers come before addresses and masks, unlike the order of the assignments above.
    const AdapterSnapshot expected{"[00000007] two adapter",
                                   "52:54:00:12:34:56",
                                   "e1000e",
                                   "{two}",
                                   "True",
                                   "lab.example",
                                   "192.168.5.1,192.168.6.1",
                                   "",
                                   "192.168.5.10,192.168.6.10",
                                   "255.255.255.0,255.255.0.0"};
    EXPECT_EQ(snapshots[0], expected);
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
        SimAdapter a = ListedAdapter("cable", "52:54:00:12:34:56");
        // Only the address list changes. Gateway, DNS server and mask keep their values from
        // ListedAdapter, so the empty fields below show that the query blanks them.
        a.ipAddress = addresses;
        SimPlatform sim(MachineWith({a}));
        const QList<AdapterSnapshot> snapshots = QueryAdapters(sim.adapters());
        // Stops before the indexing below, which needs at least one snapshot.
        ASSERT_EQ(snapshots.size(), 1) << name;
        EXPECT_EQ(snapshots[0][SnapSettingID], "{cable}") << name;
        EXPECT_EQ(snapshots[0][SnapDNSDomain], "lab.example") << name;
        for (int f : {SnapGateways, SnapDNSServers, SnapIPAddresses, SnapSubnetMasks})
            EXPECT_EQ(snapshots[0][f], "") << name << " field " << f;
    }
}

TEST(QueryAdapters, AServiceThatCannotBeReachedIsAnError)
{
    SimState s = MachineWith({ListedAdapter("a", "52:54:00:12:34:56")});
    s.connectFails = true;
    SimPlatform sim(s);
    EXPECT_THROW(QueryAdapters(sim.adapters()), PlatformError);
}

} // namespace
} // namespace quillon
