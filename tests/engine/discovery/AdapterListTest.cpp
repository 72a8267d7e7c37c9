/*
 * Tests the adapter table that a refresh writes to the settings file and a restore reads back, and
 * the texts its items are made of. A test may first fill the file, then runs the refresh against a
 * simulated machine and opens the file anew, so it checks what was stored and not what an object
 * still holds. The restore works from that stored table and asks the machine only for connection
 * names. The caption functions at the end need neither file nor machine.
 */
#include "DiscoveryFixture.h"

#include "engine/AdapterDiscovery.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillon {
namespace {

class AdapterList : public ::testing::Test {
protected:
    // The expected items include a translated text, the one for no adapter found, so the language
    // is fixed before each test.
    void SetUp() override { SelectLanguage("en"); }

    void writeIni(const QByteArray& text)
    {
        QFile file(path);
        // A failed assertion leaves only this helper; the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray iniText() const
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a comparison proves something only
        // against text that is not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList refresh(SimPlatform& sim)
    {
        IniFile ini(path);
        return RefreshAdapterList(sim.adapters(), ini);
    }

    QTemporaryDir dir;
    // Initialised from dir, which must therefore stay declared before it.
    QString path = dir.filePath("settings.ini");
};

// Devices=3 covers Device0 to Device2; Device3 lies beyond that count, as a longer table would
// leave it behind. Section 0 is a profile that points at position 1.
const QByteArray kThreeStored = "[Settings]\nDevices=3\n"
                                "[0]\nDeviceID=1\n"
                                "[Device0]\nCaption=old0\nSettingID={old0}\n"
                                "[Device1]\nCaption=old1\nSettingID={old1}\n"
                                "[Device2]\nCaption=old2\nSettingID={old2}\n"
                                "[Device3]\nCaption=left over\nSettingID={old3}\n";

TEST_F(AdapterList, RefreshRewritesTheWholeTable)
{
    writeIni(kThreeStored);
    SimPlatform sim(MachineWith(
        {ListedAdapter("eth0", "52:54:00:00:00:01"), ListedAdapter("eth1", "52:54:00:00:00:02")}));
    refresh(sim);

    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "Devices", -1), 2);
    EXPECT_EQ(ini.readString("Device0", "SettingID", ""), "{eth0}");
    EXPECT_EQ(ini.readString("Device0", "Caption", ""), "[00000007] eth0 adapter");
    EXPECT_EQ(ini.readString("Device0", "MACAddress", ""), "52:54:00:00:00:01");
    EXPECT_EQ(ini.readString("Device0", "ServiceName", ""), "e1000e");
    EXPECT_EQ(ini.readString("Device1", "SettingID", ""), "{eth1}");
    EXPECT_FALSE(ini.sectionExists("Device2"));
    // The section past the old count goes too, so the clean-up does not stop at the stored Devices
    // value.
    EXPECT_FALSE(ini.sectionExists("Device3"));
    EXPECT_EQ(ini.readInteger("0", "DeviceID", -1), 1); // a profile keeps its position
}

TEST_F(AdapterList, FilteredAdaptersNeverReachTheTable)
{
    // The refused tunnel stands first, so eth0 must get position 0: positions number the adapters
    // kept, not those the machine reports.
    SimAdapter tunnel = ListedAdapter("tun", "52:54:00:00:00:00");
    SimAdapter off = ListedAdapter("off", "52:54:00:00:00:03");
    off.ipEnabled = false;
    SimPlatform sim(MachineWith({tunnel, ListedAdapter("eth0", "52:54:00:00:00:01"), off}));
    EXPECT_EQ(refresh(sim).size(), 1);
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "Devices", -1), 1);
    EXPECT_EQ(ini.readString("Device0", "SettingID", ""), "{eth0}");
}

TEST_F(AdapterList, ItemsShowConnectionNamesOfTheirOwnAdapter)
{
    SimAdapter shortCaption = ListedAdapter("wl", "52:54:00:00:00:03");
    // Nine characters with nothing after the bracket, which leaves the item's parentheses empty.
    // With no connection name stored for it either, the item becomes "[?]  ()".
    shortCaption.caption = "[0000003]";
    SimState s = MachineWith({ListedAdapter("eth0", "52:54:00:00:00:01"),
                              ListedAdapter("eth1", "52:54:00:00:00:02"), shortCaption});
    s.connectionNames.insert("{eth0}", "Office LAN");
    SimPlatform sim(s);

    const QStringList expected{"Office LAN  (eth0 adapter)", "[?]  (eth1 adapter)", "[?]  ()"};
    EXPECT_EQ(refresh(sim), expected);
    const IniFile ini(path);
    EXPECT_EQ(RestoreAdapterList(sim.adapters(), ini), expected);
}

TEST_F(AdapterList, RestoreAsksForConnectionNamesAfresh)
{
    SimState s = MachineWith({ListedAdapter("eth0", "52:54:00:00:00:01")});
    SimPlatform sim(s);
    refresh(sim);
    s.connectionNames.insert("{eth0}", "Renamed");
    s.adapters.clear(); // the restore must not query
    // Connecting would now throw, so the description can only come from the stored caption, while
    // the new name must come from the machine.
    s.connectFails = true;
    sim.setState(s);
    const IniFile ini(path);
    EXPECT_EQ(RestoreAdapterList(sim.adapters(), ini), QStringList{"Renamed  (eth0 adapter)"});
}

TEST_F(AdapterList, NoAdapterFound)
{
    writeIni(kThreeStored);
    // An address of zeros only is caught by the filter for zeros in the last three pairs, which
    // leaves the query empty without an error.
    SimPlatform sim(MachineWith({ListedAdapter("lo", "00:00:00:00:00:00")}));
    EXPECT_EQ(refresh(sim), QStringList{"[!] No network adapter found"});

    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "Devices", -1), 0);
    EXPECT_FALSE(ini.sectionExists("Device0"));
    // The message is an item of the refresh alone: with Devices=0 a restore gives an empty list.
    EXPECT_TRUE(RestoreAdapterList(sim.adapters(), ini).isEmpty());
}

TEST_F(AdapterList, AFailedQueryChangesNothing)
{
    writeIni(kThreeStored);
    SimState s = MachineWith({ListedAdapter("eth0", "52:54:00:00:00:01")});
    s.connectFails = true;
    SimPlatform sim(s);
    EXPECT_THROW(refresh(sim), PlatformError);
    // Byte for byte the same, the surplus Device3 included, so the query has to succeed before the
    // first write.
    EXPECT_EQ(iniText(), kThreeStored);
}

TEST_F(AdapterList, EmptyTableRestoresNothing)
{
    SimPlatform sim(MachineWith({ListedAdapter("eth0", "52:54:00:00:00:01")}));
    // Nothing was written in this test's new directory, so the table is missing altogether.
    const IniFile ini(path);
    EXPECT_TRUE(RestoreAdapterList(sim.adapters(), ini).isEmpty());
}

// A service without captions of its own (Linux) has them made as the Windows service makes its.
TEST(AdapterCaption, IsTheNumberInEightDigitsAndTheModel)
{
    const std::vector<std::tuple<std::uint32_t, QString, QString>> cases{
        {2, "qa0", "[00000002] qa0"},
        {12, "eth0 (NetworkManager)", "[00000012] eth0 (NetworkManager)"},
        {0, "", "[00000000] "},
        {4294967295u, "big", "[4294967295] big"},
    };
    for (const auto& [index, description, caption] : cases) {
        EXPECT_EQ(AdapterCaption(index, description), caption);
        // Up to eight digits the index, its brackets and the blank take 11 characters. 4294967295
        // has ten digits and a longer prefix, so taking the caption apart again is checked only
        // below 100000000.
        if (index < 100000000u) {
            EXPECT_EQ(CaptionWithoutIndex(caption), description);
        }
    }
}

TEST(AdapterListItem, DropsTheBracketedIndex)
{
    // The last case has no blank after the bracket: X is the eleventh character and goes with the
    // index, so nothing is left for the parentheses.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"LAN", "[00000001] Realtek PCIe GbE", "LAN  (Realtek PCIe GbE)"},
        {"LAN", "[00000001] ", "LAN  ()"},
        {"LAN", "[00000001]", "LAN  ()"},
        {"[?]", "", "[?]  ()"},
        {"WLAN", "[00000012] X", "WLAN  (X)"},
        {"WLAN", "[00000012]X", "WLAN  ()"},
    };
    for (const auto& [name, caption, item] : cases)
        EXPECT_EQ(AdapterListItem(name, caption), item) << caption.toStdString();
}

} // namespace
} // namespace quillon
