#include "DiscoveryFixture.h"

#include "engine/AdapterDiscovery.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(WidenDropDownWidth, Arithmetic)
{
    struct Case {
        QList<int> widths;
        int rows;
        int box;
        int expected;
    };
    const std::vector<Case> cases{
        {{250, 120}, 8, 400, 400}, // narrower items: the box's width
        {{}, 8, 400, 400}, // no items
        {{450, 100}, 8, 400, 455}, // a wider item, no scroll bar
        {{450, 1, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 472}, // nine items in eight rows scroll
        {{390, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 400}, // eight in eight do not
        {{390, 1, 1, 1, 1, 1, 1, 1, 1}, 8, 400, 412}, // 390 + 17 beats 395
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenDropDownWidth(c.widths, c.rows, c.box), c.expected)
            << c.widths.size() << " items, box " << c.box;
}

TEST(CurrentSettings, ReadTheMachineAfresh)
{
    SimState s;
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
