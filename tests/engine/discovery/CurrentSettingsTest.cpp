/*
 * Reads the computer name, workgroup and printers from one simulated machine whose state is
 * replaced twice between the reads, so a value remembered from an earlier read would fail.
 */
#include "DiscoveryFixture.h"

#include "engine/AdapterDiscovery.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(CurrentSettings, ReadTheMachineAfresh)
{
    SimState s;
    // Only the part before the first dot is expected as the computer name: "desk12".
    s.hostName = "desk12.lab.example";
    s.workgroup = "LAB";
    s.printers = {{"Laser", "Laser", "drv", "ipp://a"}, {"PDF", "PDF", "pdf", "cups-pdf:/"}};
    s.defaultPrinter = "PDF";
    SimPlatform sim(s);
    EXPECT_EQ(CurrentComputerName(sim.identity()), "desk12");
    EXPECT_EQ(CurrentWorkgroupName(sim.identity()), "LAB");
    EXPECT_EQ(CurrentDefaultPrinter(sim.printers()), "PDF");
    EXPECT_EQ(InstalledPrinters(sim.printers()), (QStringList{"Laser", "PDF"}));

    s.workgroup.clear();
    // A default that names no installed printer must read as no default.
    s.defaultPrinter = "Removed";
    sim.setState(s);
    EXPECT_EQ(CurrentWorkgroupName(sim.identity()), "");
    EXPECT_EQ(CurrentDefaultPrinter(sim.printers()), "");

    s.printers.clear();
    s.defaultPrinter.clear();
    sim.setState(s);
    EXPECT_EQ(CurrentDefaultPrinter(sim.printers()), "");
    EXPECT_TRUE(InstalledPrinters(sim.printers()).isEmpty());
}

} // namespace
} // namespace quillon
