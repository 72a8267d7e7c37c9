/*
 * Checks how the address rows of a profile tab and the stored entry lists are turned into each
 * other. In one direction a stored profile is loaded, its leading entries are replaced by the
 * rows, and the result is written and read back from disk. In the other, the rows and the marks
 * for further entries are derived from a loaded profile. DNS has two rows and so covers two
 * entries, while IP, gateway and WINS cover one.
 */
#include "ui/main/ProfileView.h"

#include "settings/IniFile.h"
#include "settings/Profile.h"

#include "settings/TestFiles.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Four empty fields still joined by their three dots; this is what an untouched row hands over,
// not an empty string.
constexpr char kEmptyRow[] = "...";

// Saving a tab: the stored profile with its first entries replaced by the shown rows, written.
class ShownRowsTest : public ::testing::Test, protected test::SettingsFolderFixture {
protected:
    // The stored lines land in section 0, which is loaded, changed and written back. The result is
    // a new IniFile on the same path, so the tests see what reached the disk and not the object
    // that wrote it.
    IniFile savedWith(const QByteArray& stored, const FirstEntries& shown)
    {
        IniFile ini(settingsWith("[0]\n" + stored));
        Profile profile = LoadProfile(ini, "0", ProfileReader::Editor);
        ReplaceFirstEntries(profile, shown);
        WriteProfile(ini, "0", profile);
        return IniFile(settingsPath());
    }
};

TEST_F(ShownRowsTest, ShownRowsReplaceTheFirstEntries)
{
    struct Case {
        const char* what;
        const char* storedIp;
        const char* storedDns;
        const char *ip, *mask, *dnsPreferred, *dnsAlternate;
        const char* ipList;
        const char* dnsList;
    };
    // An empty row removes its entry and later ones close the gap. With DNS 1, 2, 3, 4 stored, a
    // typed first row and an empty second one, entry 0 is replaced, entry 1 goes, and 3 and 4
    // follow the new first. One filled octet is enough to keep an entry: address "10..." with an
    // empty mask gives "10...:...|".
    const Case cases[] = {
        {"empty lists, rows typed", "", "", "10.0.0.2", "255.0.0.0", "1.1.1.1", "8.8.8.8",
         "10.0.0.2:255.0.0.0|", "1.1.1.1|8.8.8.8|"},
        {"empty lists, empty rows", "", "", kEmptyRow, kEmptyRow, kEmptyRow, kEmptyRow, "", ""},
        {"empty IP row lets the second stored entry move up",
         "1.1.1.1:255.0.0.0|2.2.2.2:255.255.0.0|", "", kEmptyRow, kEmptyRow, kEmptyRow, kEmptyRow,
         "2.2.2.2:255.255.0.0|", ""},
        {"later entries stay", "1.1.1.1:255.0.0.0|2.2.2.2:255.255.0.0|", "", "9.9.9.9", "255...",
         kEmptyRow, kEmptyRow, "9.9.9.9:255...|2.2.2.2:255.255.0.0|", ""},
        {"empty alternate DNS removes entry 1, entries 2 on move up", "",
         "1.1.1.1|2.2.2.2|3.3.3.3|4.4.4.4|", kEmptyRow, kEmptyRow, "9.9.9.9", kEmptyRow, "",
         "9.9.9.9|3.3.3.3|4.4.4.4|"},
        {"both DNS rows empty", "", "1.1.1.1|2.2.2.2|3.3.3.3|", kEmptyRow, kEmptyRow, kEmptyRow,
         kEmptyRow, "", "3.3.3.3|"},
        {"empty preferred DNS lets the alternate move up", "", "", kEmptyRow, kEmptyRow, kEmptyRow,
         "8.8.4.4", "", "8.8.4.4|"},
        {"partly filled rows are written with their dots", "", "", "10...", kEmptyRow, "...1",
         kEmptyRow, "10...:...|", "...1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile ini =
            savedWith(QByteArray("IPList=") + c.storedIp + "\nDNSList=" + c.storedDns + "\n",
                      {c.ip, c.mask, kEmptyRow, c.dnsPreferred, c.dnsAlternate, kEmptyRow});
        EXPECT_EQ(ini.readString("0", "IPList", "?"), c.ipList);
        EXPECT_EQ(ini.readString("0", "DNSList", "?"), c.dnsList);
        // These two keys are not in the stored text. An empty string instead of the "?" fallback
        // means that saving writes the key even for an empty list.
        EXPECT_EQ(ini.readString("0", "GatewayList", "?"), "");
        EXPECT_EQ(ini.readString("0", "WINSList", "?"), "");
    }
}

TEST_F(ShownRowsTest, GatewayAndWinsKeepTheirLaterEntries)
{
    const IniFile ini =
        savedWith("GatewayList=1.1.1.1|2.2.2.2|\nWINSList=5.5.5.5|6.6.6.6|\n",
                  {kEmptyRow, kEmptyRow, "10.0.0.1", kEmptyRow, kEmptyRow, kEmptyRow});
    EXPECT_EQ(ini.readString("0", "GatewayList", "?"), "10.0.0.1|2.2.2.2|");
    EXPECT_EQ(ini.readString("0", "WINSList", "?"), "6.6.6.6|");
}

// What the rows show of the stored lists, and when the "+" buttons say there is more.
TEST_F(ShownRowsTest, RowsShowTheFirstEntries)
{
    // The WINS list starts with an empty entry, so its row stays blank although a second entry
    // exists; leading blanks are not skipped.
    const IniFile ini(settingsWith("[0]\nIPList=10.0.0.2:255.0.0.0|10.0.0.3:255.0.0.0|x:y|\n"
                                   "GatewayList=10.0.0.1|\nDNSList=1.1.1.1|8.8.8.8|9.9.9.9|\n"
                                   "WINSList=|10.0.0.9|\n[1]\nIPList=10.0.0.4|\n"));
    const Profile profile = LoadProfile(ini, "0", ProfileReader::Editor);
    const FirstEntries rows = FirstEntriesOf(profile);
    EXPECT_EQ(rows.ip, "10.0.0.2");
    EXPECT_EQ(rows.mask, "255.0.0.0");
    EXPECT_EQ(rows.gateway, "10.0.0.1");
    EXPECT_EQ(rows.dnsPreferred, "1.1.1.1");
    EXPECT_EQ(rows.dnsAlternate, "8.8.8.8");
    EXPECT_EQ(rows.wins, "");
    const MoreMarks more = MoreMarksOf(profile);
    // IP and WINS have an entry beyond their one row, and DNS has a third beyond its two.
    EXPECT_TRUE(more.ip && more.dns && more.wins);
    // An address without a mask is not shown.
    const Profile unmasked = LoadProfile(ini, "1", ProfileReader::Editor);
    EXPECT_EQ(FirstEntriesOf(unmasked).ip, "");
    const MoreMarks none = MoreMarksOf(unmasked);
    EXPECT_FALSE(none.ip || none.dns || none.wins);
}

} // namespace
} // namespace quillon
