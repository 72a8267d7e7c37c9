/*
 * Checks how profiles, the adapter table and window settings pass between the INI file and their
 * types. A profile is one section; LoadProfile reads it for the editor or for the activation,
 * which take absent keys differently, and WriteProfile puts the edited values back. Many tests
 * compare the file byte for byte, so the order of keys and the keys left untouched count as well.
 * They read the path while the IniFile is still open, so a write must have reached the disk by the
 * time its call returns.
 */
#include "settings/Profile.h"
#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"
#include "settings/StartupReading.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::FileBytes;

class ProfileTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(ProfileTest, EditorAndActivationReadAbsentKeysDifferently)
{
    const IniFile ini(settingsWith("[3]\nname=Office\nComputerName=pc-7\n"));
    const Profile editor = LoadProfile(ini, "3", ProfileReader::Editor);
    const Profile activation = LoadProfile(ini, "3", ProfileReader::Activation);
    // For the editor an absent key means ticked and static; for the activation it means off, so it
    // acts only on groups the file names. Swapping the two readers would change settings that
    // nobody chose.
    EXPECT_TRUE(editor.groups.addresses && editor.groups.dnsServers && editor.staticAddresses
                && editor.staticDnsServers);
    EXPECT_FALSE(activation.groups.addresses || activation.groups.dnsServers
                 || activation.staticAddresses || activation.staticDnsServers);
    EXPECT_EQ(editor.deviceId, "-1");
    EXPECT_EQ(activation.deviceId, ""); // "Device" alone, which names no entry
    for (const Profile& p : {editor, activation}) {
        EXPECT_EQ(p.name, "Office");
        EXPECT_EQ(p.computerName, "pc-7"); // written ComputerName, read Computername
        EXPECT_FALSE(p.groups.computerName || p.groups.workgroup || p.groups.dnsDomain
                     || p.groups.winsServers || p.groups.printer || p.groups.scripts);
        EXPECT_TRUE(p.addresses.isEmpty() && p.gateways.isEmpty() && p.dnsServers.isEmpty()
                    && p.winsServers.isEmpty());
        EXPECT_EQ(p.scripts.before.pauseSeconds, 0);
        EXPECT_FALSE(p.showInTray);
    }
}

TEST_F(ProfileTest, ReadsEveryStoredKey)
{
    const IniFile ini(settingsWith(
        "[1]\nname=Lab\nDeviceID=2\nIPradio=0\nIPList=10.0.0.2:255.0.0.0|\nGatewayList=10.0.0.1|\n"
        "DNSradio=1\nDNSList=1.1.1.1|8.8.8.8|\nWINSList=10.0.0.9|\nchkIP=1\nchkDNS="
        "0\nchkComputername=1\n"
        "chkWorkgroup=1\nchkDNSDomain=1\nchkWINS=1\nchkPrinter=1\nchkScript=1\nComputerName=lab-1\n"
        "Workgroup=LAB\nDNSDomain=lab.example\nPrinterName=Laser\nScriptPath=before.sh\n"
        "ScriptPath2=after.sh\nScriptDelayBefore=3\nScriptDelayAfter=$10\nShowInTray=1\n"
        "DeviceID=9\n[Device2]\nCaption=[00000002] Cable\nSettingID={cable}\n"));
    const Profile p = LoadProfile(ini, "1", ProfileReader::Activation);
    // DeviceID stands twice in the section, and the first one, 2, wins over the later 9.
    EXPECT_EQ(p.deviceId, "2");
    // The id leads to the section [Device2], whose SettingID identifies the adapter.
    EXPECT_EQ(ReadProfileAdapter(ini, p).settingId, "{cable}");
    // IPradio=0 goes with chkIP=1, and DNSradio=1 with chkDNS=0: whether a group is applied and
    // whether it is static are read independently of each other.
    EXPECT_FALSE(p.staticAddresses);
    const ProfileGroups& on = p.groups;
    EXPECT_TRUE(p.staticDnsServers && on.addresses && !on.dnsServers && on.computerName
                && on.workgroup && on.dnsDomain && on.winsServers && on.printer && on.scripts);
    ASSERT_EQ(p.addresses.size(), 1);
    EXPECT_EQ(p.addresses[0].address, "10.0.0.2");
    EXPECT_EQ(p.addresses[0].mask, "255.0.0.0");
    EXPECT_EQ(p.gateways, QStringList{"10.0.0.1"});
    EXPECT_EQ(p.dnsServers, (QStringList{"1.1.1.1", "8.8.8.8"}));
    EXPECT_EQ(p.winsServers, QStringList{"10.0.0.9"});
    EXPECT_EQ(p.workgroup, "LAB");
    EXPECT_EQ(p.dnsDomain, "lab.example");
    EXPECT_EQ(p.printerName, "Laser");
    EXPECT_EQ(p.scripts.before.path, "before.sh");
    EXPECT_EQ(p.scripts.after.path, "after.sh");
    EXPECT_EQ(p.scripts.before.pauseSeconds, 3);
    // The stored text is "$10"; the dollar sign marks a hexadecimal number, so it reads as 16.
    EXPECT_EQ(p.scripts.after.pauseSeconds, 16);
    EXPECT_FALSE(p.showInTray); // the activation does not read it
    EXPECT_TRUE(LoadProfile(ini, "1", ProfileReader::Editor).showInTray);
    // A DeviceID that is no number falls back to the same "-1" that the editor gives for an absent
    // one.
    EXPECT_EQ(LoadProfile(IniFile(settingsWith("[1]\nDeviceID=abc\n")), "1", ProfileReader::Editor)
                  .deviceId,
              "-1");
}

// An entry's mask is what follows its first ":", up to a second one; without one it has none,
// and the entry is kept whole for the message that says so.
TEST_F(ProfileTest, AddressEntriesSplitIntoAddressAndMask)
{
    struct Case {
        const char* entry;
        const char* address;
        std::optional<QString> mask;
    };
    const Case cases[] = {
        {"10.0.0.6", "10.0.0.6", std::nullopt},
        {"10.0.0.6:", "10.0.0.6", std::nullopt},
        {"", "", std::nullopt},
        {":255.0.0.0", "", "255.0.0.0"},
        {"10.0.0.6::", "10.0.0.6", ""},
        {"1.2.3.4:255.0.0.0:x", "1.2.3.4", "255.0.0.0"},
    };
    for (const Case& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        // The "|" added here closes the entry. With an empty c.entry the value is a lone "|",
        // which still reads as one empty entry, not as an empty list.
        const Profile p =
            LoadProfile(IniFile(settingsWith("[0]\nIPList=" + QByteArray(c.entry) + "|\n")), "0",
                        ProfileReader::Activation);
        ASSERT_EQ(p.addresses.size(), 1) << c.entry;
        EXPECT_EQ(p.addresses[0].address, c.address) << c.entry;
        EXPECT_EQ(p.addresses[0].mask, c.mask) << c.entry;
        // Keeps even what address and mask leave out, such as the ":x" of the last case.
        EXPECT_EQ(p.addresses[0].asStored, entry) << c.entry;
    }
}

TEST_F(ProfileTest, AddressListsAndScriptsWriteBackAsStored)
{
    const QString path = settingsWith("[2]\nname=Home\nGatewayList=9.9.9.9|\n");
    IniFile ini(path);
    WriteAddressList(ini, "2", AddressList::IP,
                     {{"10.0.0.2", "255.0.0.0"}, {"10.0.0.3", "a b"}, {"\"q\"", "x:y"}});
    WriteAddressList(ini, "2", AddressList::Gateway, {});
    WriteProfileScripts(ini, "2", {{"before.sh", 3}, {"", 0}});
    // GatewayList keeps its place and loses only its value, while keys that were not there are
    // added at the end of the section. Texts with a space or a colon are put in quotes, as "a b"
    // and "x:y"; the text that came with quotes, "q", is written as it is.
    EXPECT_EQ(FileBytes(path),
              "[2]\nname=Home\nGatewayList=\n"
              "IPList=10.0.0.2:255.0.0.0|10.0.0.3:\"a b\"|\"q\":\"x:y\"|\n"
              "ScriptPath=before.sh\nScriptPath2=\nScriptDelayBefore=3\nScriptDelayAfter=0\n");
    // Reading leaves the quotes on as part of the text.
    EXPECT_EQ(ReadAddressList(ini, "2", AddressList::IP).value(1),
              (QStringList{"10.0.0.3", "\"a b\""}));
    const ProfileScripts scripts = ReadProfileScripts(ini, "2");
    EXPECT_EQ(scripts.before.path, "before.sh");
    EXPECT_EQ(scripts.before.pauseSeconds, 3);
}

TEST_F(ProfileTest, WriteProfileWritesTheEditedKeysAndKeepsOtherKeys)
{
    const QString path =
        settingsWith("[2]\nname=Old\nScriptPath=run.sh\nShowInTray=1\n"
                     "IPList=1.1.1.1:255.0.0.0|2.2.2.2:255.255.0.0|3.3.3.3:255.0.0.0:x|\n");
    IniFile ini(path);
    // Loaded for the editor, so the keys absent from this section come in as ticked and static.
    // They are written out below as DNSradio=1, chkIP=1 and chkDNS=1.
    Profile edited = LoadProfile(ini, "2", ProfileReader::Editor);
    edited.name = "Home";
    edited.deviceId = "1";
    // The third value is asStored, left empty for an edited entry, which is then written from its
    // address and mask. The untouched third entry keeps its ":x", which neither of its two fields
    // holds.
    edited.addresses[0] = {"192.168.0.10", "255.255.255.0", QString()};
    edited.staticAddresses = false;
    edited.groups.printer = true;
    edited.computerName = "pc";
    edited.printerName = "Laser";
    WriteProfile(ini, "2", edited);
    // ScriptPath and ShowInTray keep their values and places. name and IPList are changed where
    // they stand, and the other keys follow at the end of the section.
    EXPECT_EQ(
        FileBytes(path),
        "[2]\nname=Home\nScriptPath=run.sh\nShowInTray=1\n"
        "IPList=192.168.0.10:255.255.255.0|2.2.2.2:255.255.0.0|3.3.3.3:255.0.0.0:x|\n"
        "DeviceID=1\nGatewayList=\nDNSList=\nWINSList=\nIPradio=0\nDNSradio=1\nchkIP=1\nchkDNS=1\n"
        "chkComputername=0\nchkWorkgroup=0\nchkDNSDomain=0\nchkWINS=0\nchkScript=0\nchkPrinter=1\n"
        "ComputerName=pc\nWorkgroup=\nDNSDomain=\nPrinterName=Laser\n");
    // Reads through a new IniFile, so the values come from the disk and not from what ini holds in
    // memory.
    const Profile back = LoadProfile(IniFile(path), "2", ProfileReader::Editor);
    EXPECT_EQ(back.deviceId, "1");
    EXPECT_FALSE(back.staticAddresses);
}

TEST_F(ProfileTest, ProxyKeysAreWrittenOnceAProfileHasAProxyAndReadBack)
{
    const QString path = settingsWith("[2]\nname=Home\n[3]\nname=Office\n");
    IniFile ini(path);
    WriteProfile(ini, "2", LoadProfile(ini, "2", ProfileReader::Editor));
    // Saving a profile without a proxy adds none of the proxy keys, so existing files stay as they
    // were.
    EXPECT_FALSE(ini.valueExists("2", "chkProxy"));
    EXPECT_FALSE(ini.valueExists("2", "ProxyMode"));

    Profile office = LoadProfile(ini, "3", ProfileReader::Editor);
    office.groups.proxy = true;
    office.proxy = {1, "http=proxy.example:3128;socks=[fd00::1]:1080", "localhost;*.corp", ""};
    WriteProfile(ini, "3", office);
    EXPECT_EQ(ini.readString("3", "chkProxy", {}), "1");
    // The text holds colons, semicolons and brackets of its own and has to be stored as one piece,
    // without being split or quoted.
    EXPECT_EQ(ini.readString("3", "ProxyServer", {}), office.proxy.servers);
    const Profile read = LoadProfile(ini, "3", ProfileReader::Activation);
    EXPECT_TRUE(read.groups.proxy);
    EXPECT_EQ(read.proxy, office.proxy);

    // Unticked later, the keys stay written with the box cleared.
    office.groups.proxy = false;
    office.proxy = {};
    // This profile has proxy keys by now, so they are written even though the group is off; left
    // alone, the old servers would be read back.
    WriteProfile(ini, "3", office);
    EXPECT_EQ(ini.readString("3", "chkProxy", {}), "0");
    EXPECT_EQ(ini.readString("3", "ProxyMode", {}), "0");
    // The default "absent" tells a key with an empty value from one that is not there.
    EXPECT_EQ(ini.readString("3", "ProxyServer", "absent"), "");
}

// The IPv6 group comes back as written, and its keys change nothing an older reader sees.
TEST_F(ProfileTest, Ipv6GroupRoundTripsBesideAnUnchangedIpv4Profile)
{
    const QByteArray ipv4 = "[0]\nname=Lab\nIPradio=1\nIPList=10.0.0.2:255.0.0.0|\nDNSradio=1\n"
                            "DNSList=10.0.0.53|\nchkIP=1\nchkDNS=1\n";
    const QString path = settingsWith(ipv4);
    IniFile ini(path);
    Profile p = LoadProfile(ini, "0", ProfileReader::Editor);
    // Copied before the IPv6 values are set; writing it later takes the profile back to a state
    // without them.
    const Profile ipv4Only = p;
    p.groups.ipv6 = true;
    p.ipv6 = {Ipv6Method::Manual,
              {"2001:db8::5/64", "2001:db8:1::5/48"},
              "fe80::1",
              100,
              {"2001:db8::53", "2001:db8::54"}};
    WriteProfile(ini, "0", p);
    // The IPv6 keys come after PrinterName, the last of the other keys, in this fixed order. The
    // prefix stays part of each address, and "|" separates entries that are full of colons.
    EXPECT_TRUE(FileBytes(path).endsWith(
        "PrinterName=\nchkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::5/64|2001:db8:1::5/48|\n"
        "IPv6Gateway=fe80::1\nIPv6GatewayMetric=100\nIPv6DNSList=2001:db8::53|2001:db8::54|\n"))
        << FileBytes(path).toStdString();
    // These keys are present, so both readers must give the same result; they differ only where a
    // key is absent.
    for (const ProfileReader reader : {ProfileReader::Editor, ProfileReader::Activation}) {
        const Profile back = LoadProfile(IniFile(path), "0", reader);
        EXPECT_TRUE(back.groups.ipv6);
        EXPECT_EQ(back.ipv6, p.ipv6);
        EXPECT_EQ(back.dnsServers, QStringList{"10.0.0.53"}); // no IPv6 entry in the IPv4 list
        EXPECT_EQ(back.addresses.size(), 1);
    }
    // Put back to what an absent group reads, the keys are written again rather than left.
    WriteProfile(ini, "0", ipv4Only);
    const Profile reset = LoadProfile(IniFile(path), "0", ProfileReader::Activation);
    EXPECT_FALSE(reset.groups.ipv6);
    // Equal to a default Ipv6Settings, so neither the gateway nor its metric of 100 may be left
    // from the first write.
    EXPECT_EQ(reset.ipv6, Ipv6Settings{});
    EXPECT_TRUE(FileBytes(path).contains("chkIPv6=0\nIPv6Method=auto\nIPv6List=\n"));
}

TEST_F(ProfileTest, Ipv6MethodReadsKnownNamesAndKeepsAnUnknownOne)
{
    struct Case {
        const char* stored;
        std::optional<Ipv6Method> method;
    };
    // Upper and lower case and surrounding spaces do not matter: "Manual" and " off " are known.
    // An empty value means automatic, while a text that is no known name, a number included, gives
    // nullopt.
    const Case cases[] = {
        {"", Ipv6Method::Automatic},    {"auto", Ipv6Method::Automatic},
        {"Manual", Ipv6Method::Manual}, {" off ", Ipv6Method::Disabled},
        {"dhcp-only", std::nullopt},    {"2", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString path =
            settingsWith("[1]\nchkIPv6=1\nIPv6Method=" + QByteArray(c.stored) + "\n");
        IniFile ini(path);
        const Profile p = LoadProfile(ini, "1", ProfileReader::Activation);
        EXPECT_EQ(p.ipv6.method, c.method) << c.stored;
        // A method of nullopt still has to write the text it was read from. Writing "auto" for
        // "dhcp-only" would turn a value this program does not know into a different setting.
        WriteProfile(ini, "1", p);
        if (!c.method) {
            EXPECT_TRUE(FileBytes(path).contains("IPv6Method=" + QByteArray(c.stored) + "\n"))
                << c.stored;
        }
    }
}

TEST_F(ProfileTest, SaveFavoriteCopiesEveryKeyAndKeepsKeysOnlyInFav)
{
    // The three kinds of keys are all here: ScriptPath is only in Fav and stays, name is in both
    // and is overwritten in its place, DNSList is only in the profile and is added. A key that the
    // profile lacks therefore keeps its value from an earlier favorite.
    const QString path =
        settingsWith("[Fav]\nScriptPath=old.sh\nname=old\n[4]\nname=Work\nDNSList=1.1.1.1|\n");
    IniFile ini(path);
    SaveFavorite(ini, "4");
    EXPECT_EQ(FileBytes(path),
              "[Fav]\nScriptPath=old.sh\nname=Work\nDNSList=1.1.1.1|\n[4]\nname=Work\nDNSList=1.1."
              "1.1|\n");
}

TEST_F(ProfileTest, AdapterTableRefreshErasesOneMoreThanCounted)
{
    // Devices=3 counts Device0 to Device2. The refresh erases Device3 as well, one beyond the
    // count, and leaves Device4.
    const QString path =
        settingsWith("[Settings]\nDevices=3\n[Device0]\nCaption=a\n[Device1]\nCaption=b\n"
                     "[Device2]\nCaption=c\n[Device3]\nCaption=stale\n[Device4]\nCaption=kept\n"
                     "[Device01]\nCaption=not a position\n");
    IniFile ini(path);
    WriteAdapterTable(ini,
                      {{"[00000002] eth0", "AA:BB:CC:DD:EE:FF", "veth", "{eth0}"},
                       {"[00000003] eth1", "", "veth", "{eth1}"}});
    // Device0 and Device1 were erased and written anew, so they now come last. Device01 is left
    // alone, since with its leading zero it is not the name of position 1.
    EXPECT_EQ(ini.sectionNames(),
              (QStringList{"Settings", "Device4", "Device01", "Device0", "Device1"}));
    const QList<AdapterEntry> entries = ReadAdapterTable(IniFile(path));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].settingId, "{eth0}");
    EXPECT_EQ(entries[0].macAddress, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(entries[1].caption, "[00000003] eth1");
    // The count has to follow the new table; the next reading and the next refresh both go by it.
    EXPECT_EQ(IniFile(path).readInteger("Settings", "Devices", -1), 2);
}

TEST_F(ProfileTest, AdapterTableCountsThatDoNotFitAreSafe)
{
    // A hand-edited huge count neither hangs the refresh nor builds millions of entries.
    const QString path = settingsWith("[Settings]\nDevices=2147483647\n[Device7]\nSettingID={x}\n");
    // The reader stops at no more than 4096 entries, whatever the count says.
    EXPECT_LE(ReadAdapterTable(IniFile(path)).size(), 4096);
    IniFile ini(path);
    // The refresh erases one more than counted, and 2147483647 + 1 does not fit into a 32-bit int.
    // Device7 lies within the count and has to go as well.
    WriteAdapterTable(ini, {});
    EXPECT_EQ(FileBytes(path), "[Settings]\nDevices=0\n");
    // A negative count erases nothing.
    const QString negative = settingsWith("[Settings]\nDevices=-1\n[Device0]\nCaption=a\n");
    IniFile second(negative);
    WriteAdapterTable(second, {});
    EXPECT_TRUE(IniFile(negative).sectionExists("Device0"));
    // Device0 still exists, but with a negative count the reader lists nothing.
    EXPECT_TRUE(ReadAdapterTable(IniFile(negative)).isEmpty());
}

TEST_F(ProfileTest, MigrationConvertsSectionOneOnly)
{
    const QString path = settingsWith(
        "[1]\nname=Old\nIP1=192\nIP2=168\nIP3=0\nIP4=5\nSub1=255\nSub2=255\nSub3=255\nSub4=0\n"
        "2IP=10.0.0.5\n2Sub=255.0.0.0\n3IP=\nGate1=192\nGate2=168\nGate3=0\nGate4=1\n"
        "DNSP1=1\nDNSP2=1\nDNSP3=1\nDNSP4=1\nDNSA1=\nDNS3=9.9.9.9\nWINS1=\n"
        "[2]\nIP1=10\nSub1=255\n");
    IniFile ini(path);
    MigrateLegacyKeys(ini);
    EXPECT_EQ(FileBytes(path),
              "[1]\nname=Old\nIPList=192.168.0.5:255.255.255.0|10.0.0.5:255.0.0.0|:|\n"
              "GatewayList=192.168.0.1|\nDNSList=1.1.1.1|9.9.9.9|\nWINSList=\n"
              "[2]\nIP1=10\nSub1=255\n");
}

TEST_F(ProfileTest, MigrationOfEmptyOctetsGivesEmptyLists)
{
    const QString path = settingsWith("[1]\nIP1=\n");
    IniFile ini(path);
    MigrateLegacyKeys(ini);
    // A single empty IP1 is enough to start the conversion. The address row it makes would read
    // "...:...", which counts as nothing entered, so the list stays empty.
    EXPECT_EQ(FileBytes(path), "[1]\nIPList=\nGatewayList=\nDNSList=\nWINSList=\n");
    const QString untouched = settingsWith("[1]\nname=New\nIPList=1.1.1.1:255.0.0.0|\n");
    IniFile current(untouched);
    // This section has no old keys, and the migration must leave it byte for byte; running it on a
    // file that is already converted is harmless to the lists.
    MigrateLegacyKeys(current);
    EXPECT_EQ(FileBytes(untouched), "[1]\nname=New\nIPList=1.1.1.1:255.0.0.0|\n");
}

// Old files kept one octet a key; each case is section "1" of such a file and the four lists
// it turns into.
struct LegacyCase {
    // Becomes part of the test's name, where gtest allows only letters, digits and underscores,
    // and has to be unique among the cases.
    const char* name;
    // Added behind an empty IP1, so a case lists only the keys it is about.
    QByteArray keys;
    QString ipList, gatewayList, dnsList, winsList;
};

class LegacyMigrationTest : public ProfileTest,
                            public ::testing::WithParamInterface<LegacyCase> { };

TEST_P(LegacyMigrationTest, BuildsTheListsAndRemovesEveryOldKey)
{
    const LegacyCase& c = GetParam();
    // The empty IP1 makes every section an old one that gets converted, even if the keys of the
    // case would not do so by themselves.
    const QString path = settingsWith("[1]\nname=Old\nIP1=\n" + c.keys);
    {
        // The block closes this IniFile before the next one opens the path, so the checks see the
        // file and not memory.
        IniFile ini(path);
        MigrateLegacyKeys(ini);
    }
    const IniFile ini(path);
    // With "absent" as the default, a list that was never written fails the check instead of
    // passing for an empty one.
    EXPECT_EQ(ini.readString("1", "IPList", "absent"), c.ipList);
    EXPECT_EQ(ini.readString("1", "GatewayList", "absent"), c.gatewayList);
    EXPECT_EQ(ini.readString("1", "DNSList", "absent"), c.dnsList);
    EXPECT_EQ(ini.readString("1", "WINSList", "absent"), c.winsList);
    EXPECT_EQ(ini.sectionKeys("1"),
              QStringList({"name", "IPList", "GatewayList", "DNSList", "WINSList"}));
}

INSTANTIATE_TEST_SUITE_P(
    ProfileTest, LegacyMigrationTest,
    ::testing::Values(
        // An empty 2IP still counts: the row is no longer exactly the empty one.
        LegacyCase{"EmptySecondAddressKeepsTheRows", "2IP=\n", "...:...|:|", "", "", ""},
        LegacyCase{"SecondAddressWithoutFirst", "2IP=10.0.0.5\n2Sub=255.0.0.0\n",
                   "...:...|10.0.0.5:255.0.0.0|", "", "", ""},
        LegacyCase{"ThirdAddressWithoutSecond", "3IP=10.0.0.6\n3Sub=255.0.0.0\n",
                   "...:...|10.0.0.6:255.0.0.0|", "", "", ""},
        LegacyCase{"AlternateDnsFollowsAnEmptyPreferred", "DNSA1=8\nDNSA2=8\nDNSA3=4\nDNSA4=4\n",
                   "", "", "...|8.8.4.4|", ""},
        // Only the first octet decides whether the alternate server was set.
        LegacyCase{"AlternateDnsWithoutItsFirstOctetIsDropped",
                   "DNSP1=1\nDNSP2=1\nDNSP3=1\nDNSP4=1\nDNSA2=8\n", "", "", "1.1.1.1|", ""},
        LegacyCase{"FourthDnsWithoutThird", "DNS4=9.9.9.9\n", "", "", "...|9.9.9.9|", ""},
        LegacyCase{
            "AllFourDnsServers",
            "DNSP1=1\nDNSP2=1\nDNSP3=1\nDNSP4=1\nDNSA1=8\nDNSA2=8\nDNSA3=8\nDNSA4=8\nDNS3=9.9.9.9\n"
            "DNS4=4.4.4.4\n",
            "", "", "1.1.1.1|8.8.8.8|9.9.9.9|4.4.4.4|", ""},
        LegacyCase{"PartlyFilledRowsStayAsTyped", "IP2=168\nGate4=1\nWINS1=10\n", ".168..:...|",
                   "...1|", "", "10...|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, TrayHintNamesTheLastActiveProfile)
{
    EXPECT_EQ(TrayHintText(IniFile(settingsWith("[Settings]\nLastActive=2\n[2]\nname=Home\n"))),
              "Quillon \n\rHome");
    // Without a LastActive key the hint takes the profile in section "0".
    EXPECT_EQ(TrayHintText(IniFile(settingsWith("[0]\nname=First\n"))), "Quillon \n\rFirst");
    // Section [4] does not exist, so there is no name, and a single space stands in its place.
    EXPECT_EQ(TrayHintText(IniFile(settingsWith("[Settings]\nLastActive=4\n"))), "Quillon \n\r ");
}

TEST_F(ProfileTest, MainWindowStaysOnScreen)
{
    const QSize screen(1920, 1080);
    // No position is stored here, so both coordinates take their default of 200.
    EXPECT_EQ(PlaceMainWindow(IniFile(settingsPath()), screen), QPoint(200, 200));
    // Top is the y and Left the x of the result. Each is judged by itself: 5000 lies below the
    // screen and becomes 200, while 300 is kept.
    EXPECT_EQ(PlaceMainWindow(IniFile(settingsWith("[Settings]\nTop=5000\nLeft=300\n")), screen),
              QPoint(300, 200));
    // The limit is 200 pixels short of the screen's edge: Top=880 is exactly 1080 - 200 and is
    // kept, Left=1721 is one more than 1920 - 200 and becomes 200.
    EXPECT_EQ(PlaceMainWindow(IniFile(settingsWith("[Settings]\nTop=880\nLeft=1721\n")), screen),
              QPoint(200, 880));
    // A negative Top is not corrected; only the far edges are checked. A Left that is no number
    // reads as the default 200.
    EXPECT_EQ(PlaceMainWindow(IniFile(settingsWith("[Settings]\nTop=-50\nLeft=x\n")), screen),
              QPoint(200, -50));
}

} // namespace
} // namespace quillon
