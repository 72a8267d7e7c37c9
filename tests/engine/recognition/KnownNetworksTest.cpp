/*
 * Checks how remembered networks are compared, stored in a profile's section of the settings file,
 * and matched against the adapters of a simulated machine. Nearly all tests start from one wired
 * fingerprint and change single fields, so a result can be traced to the field that differs. The
 * text form comes up at three levels: converted alone, written and read through an IniFile, and
 * finally placed in profiles that recognition compares with each adapter's current network. No
 * state passes between tests, as each builds its own fingerprints and settings text.
 */
#include "../../settings/TestFiles.h"
#include "../discovery/DiscoveryFixture.h"

#include "engine/KnownNetworks.h"
#include "engine/NetworkRecognition.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

// The baseline has no SSID and no IPv6 router, so until a test adds one, two copies can match only
// through the IPv4 gateway and its MAC.
NetworkFingerprint Office()
{
    NetworkFingerprint n;
    n.gateway = "192.168.1.1";
    n.gatewayMac = "02:00:00:00:01:01";
    n.dhcpServer = "192.168.1.1";
    n.dhcpDomain = "office.test";
    return n;
}

struct SameNetworkCase {
    const char* what;
    // Receives two equal copies of the baseline by reference and may edit either. A case that
    // leaves both alone therefore tests plain equality.
    std::function<void(NetworkFingerprint& known, NetworkFingerprint& seen)> change;
    bool same;
};

class SameNetworkTest : public ::testing::TestWithParam<SameNetworkCase> { };

TEST_P(SameNetworkTest, NeedsTheGatewayMacOrTheSsid)
{
    NetworkFingerprint known = Office();
    NetworkFingerprint seen = Office();
    GetParam().change(known, seen);
    EXPECT_EQ(SameNetwork(known, seen), GetParam().same) << GetParam().what;
}

// The gateway's address and MAC must both agree: changing either one, or clearing the MAC, ends
// the match, while a different DHCP server does not. The last case compares two empty
// fingerprints, which are equal field by field and still must not count as the same network.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameNetworkTest,
    ::testing::Values(SameNetworkCase{"the same network", [](auto&, auto&) {}, true},
                      SameNetworkCase{"the MAC in other letters",
                                      [](auto&, auto& s) { s.gatewayMac = s.gatewayMac.toLower(); },
                                      true},
                      SameNetworkCase{"same address, another router (every home has 192.168.1.1)",
                                      [](auto&, auto& s) { s.gatewayMac = "02:00:00:00:02:02"; },
                                      false},
                      SameNetworkCase{"same address, the MAC not resolved",
                                      [](auto&, auto& s) { s.gatewayMac.clear(); }, false},
                      SameNetworkCase{"the same box as gateway of another subnet",
                                      [](auto&, auto& s) { s.gateway = "10.0.0.1"; }, false},
                      SameNetworkCase{"a new lease from the same router",
                                      [](auto&, auto& s) { s.dhcpServer = "192.168.1.2"; }, true},
                      SameNetworkCase{"only the IPv6 router known, and it agrees",
                                      [](auto& k, auto& s) {
                                          // Clearing the known side leaves it only the IPv6 router
                                          // set below. The seen side keeps its IPv4 gateway, which
                                          // has nothing to be compared with and must not prevent
                                          // the match.
                                          k = {};
                                          k.router6 = s.router6 = "fe80::1";
                                          k.router6Mac = s.router6Mac = "02:00:00:00:06:06";
                                          s.gatewayMac = "02:00:00:00:02:02";
                                      },
                                      true},
                      SameNetworkCase{"a wireless network by its SSID, whatever the access point",
                                      [](auto& k, auto& s) {
                                          k.ssid = s.ssid = "Office WLAN";
                                          k.bssid = "02:00:00:00:0A:01";
                                          s.bssid = "02:00:00:00:0A:02";
                                      },
                                      true},
                      SameNetworkCase{"another SSID behind the same router",
                                      [](auto& k, auto& s) {
                                          // The gateway address and MAC are still equal here, so
                                          // this shows that two different SSIDs outweigh a
                                          // matching router.
                                          k.ssid = "Office WLAN";
                                          s.ssid = "Guests";
                                      },
                                      false},
                      SameNetworkCase{"nothing known matches nothing",
                                      [](auto& k, auto& s) { k = s = {}; }, false}));

TEST(KnownNetworksText, KeepsEveryFieldAndAnySsid)
{
    NetworkFingerprint n = Office();
    n.router6 = "fe80::1";
    n.router6Mac = "02:00:00:00:06:06";
    // The SSID holds the characters that the text form itself uses, such as ";" between fields and
    // "=" after a field's name, and ends in a space that must survive as well.
    n.ssid = QString::fromUtf8("Café|;=%\xe2\x98\x95 ");
    n.bssid = "02:00:00:00:0A:01";
    EXPECT_EQ(NetworkFromText(NetworkToText(n)), n);
    // Entries in a Networks value are parted by "|", so a bare one inside an SSID would cut its
    // entry in two.
    EXPECT_FALSE(NetworkToText(n).contains('|'));
    // A field of a later version is passed over, not taken for one of ours.
    EXPECT_EQ(NetworkFromText("gatewayMac=AA:BB:CC:DD:EE:FF;colour=blue;=x;junk").gatewayMac,
              "AA:BB:CC:DD:EE:FF");
}

class ProfileNetworksTest : public ::testing::Test, public test::SettingsFolderFixture { };

TEST_F(ProfileNetworksTest, AnOldFileHasNoneAndRememberingKeepsEverythingElse)
{
    const QString path = settingsWith("[2]\nname=Office\nIPList=10.0.0.2:255.255.255.0\n");
    IniFile ini(path);
    // With the keys absent, the readers give an empty list, Ask and false.
    EXPECT_TRUE(ReadProfileNetworks(ini, "2").isEmpty());
    EXPECT_EQ(ReadArrivalAction(ini, "2"), ArrivalAction::Ask);
    EXPECT_FALSE(ReadNetworkOffered(ini, "2"));

    RememberProfileNetwork(ini, "2", Office());
    NetworkFingerprint home = Office();
    home.gatewayMac = "02:00:00:00:02:02";
    RememberProfileNetwork(ini, "2", home);
    // The office again, with a new lease: the same network, kept once.
    NetworkFingerprint officeAgain = Office();
    officeAgain.dhcpServer = "192.168.1.2";
    RememberProfileNetwork(ini, "2", officeAgain);

    // Reads through a second IniFile, so the checks see what reached the file and not what the
    // first object holds.
    const IniFile reread(path);
    // Remembering a known network replaces its entry and moves it to the end: office, home becomes
    // home, office with the DHCP server 192.168.1.2.
    EXPECT_EQ(ReadProfileNetworks(reread, "2"), (QList<NetworkFingerprint>{home, officeAgain}));
    EXPECT_EQ(reread.readString("2", "IPList", {}), "10.0.0.2:255.255.255.0");

    ForgetProfileNetworks(ini, "2");
    EXPECT_TRUE(ReadProfileNetworks(IniFile(path), "2").isEmpty());
}

TEST_F(ProfileNetworksTest, ArrivalActionsAndEntriesThatIdentifyNothing)
{
    IniFile ini(settingsWith("[0]\nOnArrival=Apply\nNetworks=gateway=192.168.1.1|ssid=Lab\n"
                             "[1]\nOnArrival=nothing\n[3]\nOnArrival=sometimes\n"));
    EXPECT_EQ(ReadArrivalAction(ini, "0"), ArrivalAction::Apply);
    EXPECT_EQ(ReadArrivalAction(ini, "1"), ArrivalAction::Nothing);
    // An unknown word gives the same answer as a missing key, so a mistyped value never applies a
    // profile by itself.
    EXPECT_EQ(ReadArrivalAction(ini, "3"), ArrivalAction::Ask);
    // An address alone can never tell a network: that entry is none.
    ASSERT_EQ(ReadProfileNetworks(ini, "0").size(), 1);
    EXPECT_EQ(ReadProfileNetworks(ini, "0").first().ssid, "Lab");
}

class RecognitionTest : public ::testing::Test, public test::SettingsFolderFixture {
protected:
    SimAdapter AdapterOn(const QString& name, const NetworkFingerprint& network)
    {
        SimAdapter a = ListedAdapter(name, "02:00:00:00:00:0A");
        a.network = network;
        return a;
    }
};

TEST_F(RecognitionTest, NamesTheFirstProfileOfTheAdapterThatKnowsItsNetwork)
{
    NetworkFingerprint home = Office();
    home.gatewayMac = "02:00:00:00:02:02";
    SimPlatform sim(MachineWith({AdapterOn("eth0", Office()), AdapterOn("eth1", home)}));
    const QString office = NetworkToText(Office());
    // A profile reaches its adapter in two steps: DeviceID=1 selects [Device1], whose SettingID
    // names {eth1}. arg() replaces each %1, so profiles 0, 2, 3 and 4 all hold the same office
    // entry.
    IniFile ini(settingsWith(
        QStringLiteral("[Settings]\nDevices=3\n[Device0]\nSettingID={eth0}\n"
                       "[Device1]\nSettingID={eth1}\n[Device2]\nSettingID={gone}\n"
                       // Profile 0 knows the office but applies to eth1, which is at home.
                       "[0]\nname=Elsewhere\nDeviceID=1\nNetworks=%1\n"
                       "[1]\nname=Nothing known\nDeviceID=0\n"
                       "[2]\nname=Office\nDeviceID=0\nNetworks=%1\n"
                       "[3]\nname=Also office\nDeviceID=0\nNetworks=%1\n"
                       "[4]\nname=Gone\nDeviceID=2\nNetworks=%1\n")
            .arg(office)
            .toUtf8()));

    const QList<RecognizedNetwork> seen = NetworkRecognition(sim).Recognize(ini);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].settingId, "{eth1}");
    // An adapter without a matching profile is still listed. Profile 0 is the only one for eth1,
    // and the office MAC it stores differs from the home router's.
    EXPECT_FALSE(seen[0].profile.has_value());
    EXPECT_EQ(seen[1].settingId, "{eth0}");
    // Of the profiles for eth0, 1 stores no network and both 2 and 3 match, so the lower number
    // wins.
    EXPECT_EQ(seen[1].profile, 2);
    EXPECT_EQ(seen[1].profileName, "Office");

    // The answer is the network the profile's adapter is on now, not the stored one: profile 0
    // remembers the office but gets home.
    EXPECT_EQ(NetworkRecognition(sim).NetworkOfProfile(ini, "0"), home);
    // Profile 4 leads to {gone}, which the simulated machine does not have, so there is no network
    // to return.
    EXPECT_FALSE(NetworkRecognition(sim).NetworkOfProfile(ini, "4").has_value());
}

} // namespace
} // namespace quillon
