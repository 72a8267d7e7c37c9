/*
 * Checks the profile file format from both sides: what is written must come back unchanged, and
 * what is malformed must be refused with a line and a reason. Sample profiles go through
 * WriteProfileFile and ReadProfileFile, then through StoreProfileFile into a settings.ini and out
 * again with ProfileFileOf, and ExpectSame compares them after each leg. The refusals come from a
 * table of small broken files. A further test ties the keys of the group table to those the format
 * knows, since the two are kept apart.
 */
#include "transfer/ProfileFile.h"
#include "groups/ProfileGroupTable.h"
#include "transfer/ProfileFileFormat.h"
#include "../settings/TestFiles.h"
#include "platform/sim/SimPlatform.h"
#include "settings/IniFile.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Fills every group with values that are hard on an ini format: letters outside ASCII, brackets,
// blanks, semicolons, equals signs and backslashes. Lists have two or three entries, so a lost
// separator or a changed order shows up.
ProfileFile Everything()
{
    ProfileFile file;
    Profile& p = file.profile;
    p.name = QStringLiteral("Büro – Straße 北京");
    // These are eight of the ten groups; ipv6 and proxy are ticked further down, next to their
    // values.
    p.groups = {true, true, true, true, true, true, true, true};
    p.staticAddresses = true;
    p.addresses = {{"10.1.2.3", QString("255.255.0.0"), {}},
                   {"192.168.7.9", QString("255.255.255.0"), {}}};
    p.gateways = {"10.1.0.1", "10.1.0.2"};
    p.staticDnsServers = true;
    p.dnsServers = {"10.1.0.53", "9.9.9.9", "1.1.1.1"};
    p.winsServers = {"10.1.0.61", "10.1.0.62", "10.1.0.63"};
    p.computerName = "laptop-7";
    p.workgroup = "ÉQUIPE";
    p.dnsDomain = "corp.example.";
    p.printerName = "Laser Büro [2nd floor]";
    // The first pair is the script run before and the second the one run after, each with its
    // pause in seconds. The different pauses, 3 and 120, would expose a swap.
    p.scripts = {{"/opt/site/vor der änderung.sh", 3}, {"C:\\Scripts\\after.cmd", 120}};
    p.groups.ipv6 = true;
    p.ipv6 = {Ipv6Method::Manual, {"2001:db8::5/64", "2001:db8:1::6/48"}, "fe80::1", 20,
              {"2001:db8::53", "2620:fe::fe"}};
    p.groups.proxy = true;
    p.proxy = {1, "http=proxy.example:3128;https=proxy.example:3129", "*.corp.example;10.*", ""};
    p.showInTray = true;
    file.networkCheck = {true, "intranet.example:443"};
    file.adapter = {"Ethernet 2", "52:54:00:AB:CD:EF"};
    return file;
}

// Both groups are ticked but the static flags keep their defaults, so no addresses or servers are
// given. The adapter has a name and no MAC, which must stay empty on the way.
ProfileFile Dhcp()
{
    ProfileFile file;
    file.profile.name = "Home";
    file.profile.groups.addresses = true;
    file.profile.groups.dnsServers = true;
    file.adapter = {"wlp2s0", ""};
    return file;
}

// The smallest profile. The reader refuses a file without a name key (see NoName below), so the
// writer has to put one in even when the name is empty. A null QString equals an empty one, so the
// comparison holds after reading.
ProfileFile NoAdapterNoGroups()
{
    ProfileFile file;
    file.profile.name = QString();
    return file;
}

// Compares field by field, so that a failure names the field. A field added to the profile needs a
// line here as well, or its loss in the round trip goes unnoticed.
void ExpectSame(const ProfileFile& a, const ProfileFile& b)
{
    const Profile& x = a.profile;
    const Profile& y = b.profile;
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.groups.addresses, y.groups.addresses);
    EXPECT_EQ(x.groups.dnsServers, y.groups.dnsServers);
    EXPECT_EQ(x.groups.computerName, y.groups.computerName);
    EXPECT_EQ(x.groups.workgroup, y.groups.workgroup);
    EXPECT_EQ(x.groups.dnsDomain, y.groups.dnsDomain);
    EXPECT_EQ(x.groups.winsServers, y.groups.winsServers);
    EXPECT_EQ(x.groups.printer, y.groups.printer);
    EXPECT_EQ(x.groups.scripts, y.groups.scripts);
    EXPECT_EQ(x.groups.ipv6, y.groups.ipv6);
    EXPECT_EQ(x.ipv6, y.ipv6);
    EXPECT_EQ(x.groups.proxy, y.groups.proxy);
    EXPECT_EQ(x.proxy, y.proxy);
    EXPECT_EQ(x.staticAddresses, y.staticAddresses);
    // ASSERT leaves this function when the sizes differ, before the loop could index past the end
    // of the shorter list. It does not end the calling test.
    ASSERT_EQ(x.addresses.size(), y.addresses.size());
    for (qsizetype i = 0; i < x.addresses.size(); ++i) {
        EXPECT_EQ(x.addresses[i].address, y.addresses[i].address);
        EXPECT_EQ(x.addresses[i].mask, y.addresses[i].mask);
    }
    EXPECT_EQ(x.gateways, y.gateways);
    EXPECT_EQ(x.staticDnsServers, y.staticDnsServers);
    EXPECT_EQ(x.dnsServers, y.dnsServers);
    EXPECT_EQ(x.winsServers, y.winsServers);
    EXPECT_EQ(x.computerName, y.computerName);
    EXPECT_EQ(x.workgroup, y.workgroup);
    EXPECT_EQ(x.dnsDomain, y.dnsDomain);
    EXPECT_EQ(x.printerName, y.printerName);
    EXPECT_EQ(x.scripts.before.path, y.scripts.before.path);
    EXPECT_EQ(x.scripts.before.pauseSeconds, y.scripts.before.pauseSeconds);
    EXPECT_EQ(x.scripts.after.path, y.scripts.after.path);
    EXPECT_EQ(x.scripts.after.pauseSeconds, y.scripts.after.pauseSeconds);
    EXPECT_EQ(x.showInTray, y.showInTray);
    EXPECT_EQ(a.networkCheck.ticked, b.networkCheck.ticked);
    EXPECT_EQ(a.networkCheck.target, b.networkCheck.target);
    EXPECT_EQ(a.adapter.name, b.adapter.name);
    EXPECT_EQ(a.adapter.macAddress, b.adapter.macAddress);
}

// Holds a function rather than a finished profile, so each sample is built inside the test that
// uses it.
struct RoundTrip {
    const char* name;
    ProfileFile (*make)();
};

class ProfileFileRoundTrip : public testing::TestWithParam<RoundTrip>,
                             public test::SettingsFolderFixture { };

// Written, read back and stored in settings.ini, then taken out of it again: nothing changes on
// the way, and the stored section is read by the activation as it was exported.
TEST_P(ProfileFileRoundTrip, KeepsEveryValue)
{
    const ProfileFile original = GetParam().make();
    const QString path = filePath("exported.ini");
    WriteProfileFile(path, original);
    const auto read = ReadProfileFile(path);
    // The message is evaluated only on failure, when the variant does hold a problem; otherwise
    // std::get would throw.
    ASSERT_TRUE(std::holds_alternative<ProfileFile>(read))
        << std::get<ProfileFileProblem>(read).line << ": "
        << std::get<ProfileFileProblem>(read).reason.toStdString();
    ExpectSame(original, std::get<ProfileFile>(read));

    // Profile 3 starts with leftovers. A surviving chkIP=1 would turn up as a ticked group in
    // NoAdapterNoGroups.
    IniFile settings(settingsWith("[Settings]\nDevices=1\n[Device0]\nSettingID={x}\n"
                                  "MACAddress=52:54:00:AB:CD:EF\n[3]\nstale=1\nchkIP=1\n"));
    StoreProfileFile(settings, "3", std::get<ProfileFile>(read), "0");
    // A second IniFile on the same path reads what was saved, not what the first object still
    // holds in memory.
    const IniFile stored(settingsPath());
    EXPECT_FALSE(stored.valueExists("3", "stale")) << "the profile was not replaced whole";
    EXPECT_EQ(stored.readString("3", "DeviceID", {}), "0");
    // The machine has no adapters, so whatever ProfileFileOf says about the adapter cannot match
    // the sample. The next step copies the original's adapter over it, which leaves the profile
    // and the network check to be compared.
    SimPlatform machine{SimState{}};
    ProfileFile again = ProfileFileOf(stored, "3", machine.adapters());
    again.adapter = original.adapter;
    ExpectSame(original, again);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileFileRoundTrip,
                         testing::Values(RoundTrip{"EveryGroupAndNonAscii", Everything},
                                         RoundTrip{"DhcpAndAutomaticDns", Dhcp},
                                         RoundTrip{"NoAdapterNoGroups", NoAdapterNoGroups}),
                         [](const auto& info) { return std::string(info.param.name); });

// A group's key that the file format does not know would make an exported profile fail its own
// import.
TEST(ProfileFileFormat, KnowsEveryKeyOfEveryGroup)
{
    // A row may lack a tick key and may have unused places among its value keys; both are null and
    // are skipped.
    for (const ProfileGroupRow& row : kProfileGroupRows) {
        QStringList keys;
        if (row.tickKey)
            keys << QLatin1String(row.tickKey);
        for (const char* key : row.valueKeys) {
            if (key)
                keys << QLatin1String(key);
        }
        // KindOfKey is given the section in lower case, whereas the keys go in as the table spells
        // them.
        for (const QString& key : keys)
            EXPECT_TRUE(KindOfKey(kProfileSection.toLower(), key)) << key.toStdString();
    }
}

struct Broken {
    const char* name;
    QByteArray contents;
    int line;
    const char* reason; // a part of it
};

const QByteArray kGood = "[Quillon]\nFormat=1\n[Adapter]\nName=eth0\n[Profile]\nname=Lab\n";

class BrokenProfileFile : public testing::TestWithParam<Broken>,
                          public test::SettingsFolderFixture { };

TEST_P(BrokenProfileFile, IsRefusedWithTheLineAndTheReason)
{
    const QString path = filePath("broken.ini");
    test::PutFile(path, GetParam().contents);
    const auto read = ReadProfileFile(path);
    // Stops here if the file was accepted, as the std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<ProfileFileProblem>(read)) << "accepted";
    const ProfileFileProblem& problem = std::get<ProfileFileProblem>(read);
    EXPECT_EQ(problem.line, GetParam().line) << problem.reason.toStdString();
    EXPECT_TRUE(problem.reason.contains(QString::fromUtf8(GetParam().reason)))
        << problem.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenProfileFile,
    testing::Values(
        Broken{"Empty", "", 0, "empty"},
        Broken{"NoFormat", "[Profile]\nname=Lab\n", 0, "not a Quillon profile file"},
        Broken{"LaterFormat", "[Quillon]\nFormat=2\n[Profile]\nname=x\n", 2, "format \"2\""},
        Broken{"NoProfile", "[Quillon]\nFormat=1\n", 0, "no [Profile]"},
        Broken{"NoName", "[Quillon]\nFormat=1\n[Profile]\nchkIP=0\n", 3, "no name"},
        Broken{"BadAddress", kGood + "IPList=10.0.0.300:255.0.0.0|\n", 7, "10.0.0.300"},
        Broken{"HoleInMask", kGood + "IPList=10.0.0.3:255.0.255.0|\n", 7, "subnet mask"},
        Broken{"NoMask", kGood + "IPList=10.0.0.3|\n", 7, "subnet mask"},
        Broken{"EmptyEntry", kGood + "DNSList=10.0.0.1||\n", 7, "entry 2 is empty"},
        Broken{"GatewayWithText", kGood + "GatewayList=router|\n", 7, "\"router\""},
        Broken{"BooleanTwo", kGood + "chkIP=2\n", 7, "not 0 or 1"},
        Broken{"NegativePause", kGood + "ScriptDelayAfter=-5\n", 7, "seconds"},
        Broken{"HostNameBlank", kGood + "ComputerName=my pc\n", 7, "PC name"},
        Broken{"DomainLineBreakTrick", kGood + "DNSDomain=a..b\n", 7, "DNS domain"},
        Broken{"LongWorkgroup", kGood + "Workgroup=ABCDEFGHIJKLMNOP\n", 7, "workgroup"},
        Broken{"BadMac", "[Quillon]\nFormat=1\n[Adapter]\nMACAddress=52:54:00\n", 4, "MAC"},
        Broken{"UnknownKey", kGood + "Password=secret\n", 7, "unknown key \"Password\""},
        Broken{"KeyTwice", kGood + "name=Again\n", 7, "again"},
        Broken{"UnknownSection", kGood + "[Settings]\n", 7, "unknown section"},
        Broken{"SectionTwice", kGood + "[Adapter]\n", 7, "again"},
        Broken{"NoEquals", kGood + "chkIP\n", 7, "key=value"},
        Broken{"KeyBeforeSection", "name=x\n" + kGood, 1, "before the first section"},
        Broken{"NotUtf8", kGood + "PrinterName=\xff\xfe\n", 7, "UTF-8"},
        Broken{"ControlCharacter", kGood + "PrinterName=a\x01z\n", 7, "control character"},
        Broken{"StaticWithoutAddresses", kGood + "chkIP=1\nIPradio=1\n", 8, "holds none"},
        Broken{"UnknownIpv6Method", kGood + "IPv6Method=later\n", 7, "auto, manual or off"},
        Broken{"Ipv6WithoutPrefix", kGood + "IPv6List=2001:db8::5/64|2001:db8::6|\n", 7,
               "entry 2: \"2001:db8::6\" is not an IPv6 address with its prefix length"},
        Broken{"Ipv6WithZone", kGood + "IPv6Gateway=fe80::1%eth0\n", 7, "not an IPv6 address"},
        Broken{"Ipv4AsIpv6Server", kGood + "IPv6DNSList=10.0.0.53|\n", 7, "\"10.0.0.53\""},
        Broken{"MetricTooLarge", kGood + "IPv6GatewayMetric=10000\n", 7, "metric from 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// No value from CheckProfileFile means that the file was accepted.
TEST(ProfileFileCheck, TakesCommentsBlankLinesAByteOrderMarkAndCrLf)
{
    // Also covers section names and keys in another case, blanks around the equals sign and a file
    // without an [Adapter] section. The byte order mark stands directly before the first comment,
    // so that comment is recognised only if the mark is skipped first.
    const QByteArray file = "\xEF\xBB\xBF; exported\r\n\r\n# also a comment\r\n[quillon]\r\n"
                            "format = 1\r\n[PROFILE]\r\nNAME=Lab\r\nipradio=0\r\n";
    EXPECT_FALSE(CheckProfileFile(file).has_value());
}

} // namespace
} // namespace quillon
