// Putting a machine back as it was before an activation, on every backend: a snapshot is
// taken, a whole profile's worth of changes is made, and the restore must bring back exactly
// the starting state and say so for every group.
#include "BackendFixture.h"

#include "rollback/MachineSnapshot.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon::contract {

// GoogleTest finds PrintTo through the argument's namespace, so it is declared here, outside the
// unnamed one, ahead of the comparisons that print a BackendState on failure.
void PrintTo(const BackendState& s, std::ostream* out);

namespace {

StartingState ConfiguredMachine()
{
    StartingState start{MachineStart()};
    BackendState& s = start.state;
    // Two entries with different prefix lengths and metrics, so a restore that keeps only the
    // first, or swaps the metrics, does not match.
    s.adapter.addresses = {{"10.1.0.5", 24}, {"10.2.0.5", 16}};
    s.adapter.gateways = {{"10.1.0.1", 5}, {"10.2.0.1", 7}};
    s.adapter.dnsServers = QStringList{"10.1.0.53", "10.2.0.53"};
    s.adapter.dnsDomain = "before.example";
    s.winsServers = {"10.1.0.61", "10.1.0.62"};
    s.printers = {"Alpha", "Beta"};
    // Not Alpha, because ChangeEverything makes Alpha the default and the restore has to undo a
    // real change.
    s.defaultPrinter = "Beta";
    s.adapter.ipv6 = Ipv6State{Ipv6Mode::Manual,
                               {{"2001:db8:1::5", 64, std::nullopt, AddressFamily::Ipv6},
                                {"2001:db8:2::5", 48, std::nullopt, AddressFamily::Ipv6}},
                               {{"2001:db8:1::1", 5}},
                               {"2001:db8:1::53"}};
    return start;
}

// Everything a profile can change, changed.
void ChangeEverything(Platform& platform, AdapterConfig& adapter)
{
    // One address takes the place of the starting ones, and the values that follow differ from
    // ConfiguredMachine's too, so a group that is not put back shows up in the final comparison.
    ASSERT_EQ(adapter.EnableStatic({"10.9.0.9"}, {"255.255.255.0"}), 0u);
    ASSERT_EQ(adapter.SetGateways({"10.9.0.1"}, QStringList{"1"}), 0u);
    ASSERT_EQ(adapter.SetDNSServerSearchOrder(QStringList{"10.9.0.53"}), 0u);
    ASSERT_EQ(adapter.SetDNSDomain("after.example"), 0u);
    ASSERT_EQ(adapter.SetWINSServer("10.9.0.61", ""), 0u);
    ASSERT_TRUE(platform.identity().SetComputerName("after-pc"));
    ASSERT_EQ(platform.identity().JoinWorkgroup("AFTER"), 0);
    ASSERT_EQ(adapter.PutIpv6({Ipv6Mode::Off, {}, {}, {}}), 0u);
    // On a machine without a printer called Alpha the loop changes nothing and the default stays
    // as it is.
    for (const PrinterInfo& printer : platform.printers().InstalledPrinters()) {
        if (printer.name == "Alpha") {
            ASSERT_TRUE(platform.printers().MakeDefault(printer));
        }
    }
}

std::unique_ptr<AdapterConfig> Adapter(Platform& platform, const QString& settingId)
{
    // The match is moved out of the list, so the caller owns it. The tests dereference the result
    // at once, so settingId must name an adapter that is present.
    for (auto& adapter : platform.adapters().Connect())
        if (adapter->SettingID() == settingId)
            return std::move(adapter);
    return nullptr;
}

// One instance per test program, named after its backend, so the backends' cases differ by name.
class Rollback : public testing::TestWithParam<const char*> { };

TEST_P(Rollback, RestoreBringsBackEveryGroupAsItWas)
{
    const StartingState start = ConfiguredMachine();
    const auto backend = StartBackend(start);
    // Null means there is nothing to check in this process: the namespace backends run the case
    // again inside and return null outside, also when it was skipped or failed to start.
    if (!backend)
        return;
    Platform& platform = backend->platform();
    const BackendState before = backend->read();
    const MachineSnapshot snapshot = TakeSnapshot(platform, backend->adapterId());
    // The snapshot survives its file.
    ASSERT_EQ(MachineSnapshot::fromJson(snapshot.toJson()), snapshot);

    ChangeEverything(platform, *Adapter(platform, backend->adapterId()));
    // Without a visible change here, the final comparison would pass even if the restore did
    // nothing.
    ASSERT_NE(backend->read(), before);

    for (const GroupRestore& group : RestoreSnapshot(platform, snapshot))
        EXPECT_TRUE(group.restored) << qPrintable(GroupName(group.group));
    EXPECT_EQ(InOneOrder(backend->read()), InOneOrder(before));
}

TEST_P(Rollback, RestoringAnUnchangedMachineChangesNothing)
{
    // The restore follows the snapshot with no change between them, so each group it returns must
    // report success even though it already has its old value.
    const auto backend = StartBackend(ConfiguredMachine());
    if (!backend)
        return;
    const BackendState before = backend->read();
    const MachineSnapshot snapshot = TakeSnapshot(backend->platform(), backend->adapterId());
    for (const GroupRestore& group : RestoreSnapshot(backend->platform(), snapshot))
        EXPECT_TRUE(group.restored) << qPrintable(GroupName(group.group));
    EXPECT_EQ(InOneOrder(backend->read()), InOneOrder(before));
}

TEST_P(Rollback, AGroupThatCannotBePutBackIsReportedNotRestored)
{
    const auto backend = StartBackend(ConfiguredMachine());
    if (!backend)
        return;
    MachineSnapshot snapshot = TakeSnapshot(backend->platform(), backend->adapterId());
    // A printer that is gone since cannot be the default again.
    snapshot.defaultPrinter = "Removed";
    // The equality checks both directions: the Printer group must report false, and the other
    // groups must still report true despite that failure.
    for (const GroupRestore& group : RestoreSnapshot(backend->platform(), snapshot))
        EXPECT_EQ(group.restored, group.group != RestoredGroup::Printer)
            << qPrintable(GroupName(group.group));
}

// A state the adapter configuration methods cannot express comes back through the backend's
// own exact form.
void ExpectRestoredExactly(const std::vector<IpAddress>& addresses,
                           const std::vector<IpGateway>& gateways)
{
    StartingState start{MachineStart()};
    start.state.adapter.addresses = addresses;
    start.state.adapter.gateways = gateways;
    const auto backend = StartBackend(start);
    if (!backend)
        return;
    Platform& platform = backend->platform();
    const BackendState before = backend->read();
    // Compares with the requested state, not with another read, so a fixture that could not set
    // up, say, a metric 0 route fails here and is not taken for a faulty restore.
    ASSERT_EQ(InOneOrder(before), InOneOrder(start.state))
        << "the fixture did not build the starting state";
    const MachineSnapshot snapshot = TakeSnapshot(platform, backend->adapterId());
    ChangeEverything(platform, *Adapter(platform, backend->adapterId()));

    for (const GroupRestore& group : RestoreSnapshot(platform, snapshot))
        EXPECT_TRUE(group.restored) << qPrintable(GroupName(group.group) + ": " + group.difference);
    // settledRead() and not read(), because NetworkManager answers a reapply before
    // systemd-resolved has the new servers.
    EXPECT_EQ(InOneOrder(backend->settledRead()), InOneOrder(before));
}

TEST_P(Rollback, AnAdapterWithoutIpv4ComesBackWithoutAnyAddress)
{
    ExpectRestoredExactly({}, {});
}

TEST_P(Rollback, ADefaultRouteOfMetric0ComesBack)
{
    ExpectRestoredExactly({{"10.1.0.5", 24}}, {{"10.1.0.1", 0}});
}

INSTANTIATE_TEST_SUITE_P(EveryBackend, Rollback, testing::Values(kBackendName),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Names the instance after the backend, as in
                             // EveryBackend/Rollback.ADefaultRouteOfMetric0ComesBack/sim;
                             // GoogleTest would otherwise use the index 0 in every program.
                             return std::string(info.param);
                         });

} // namespace
} // namespace quillon::contract
