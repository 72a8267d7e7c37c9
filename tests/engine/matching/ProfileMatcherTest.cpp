/*
 * Tests how a profile is recognised as being in effect on an adapter, in three layers: comparing
 * one profile with one live state, reading that state from an adapter, and choosing the profile to
 * name from a settings file. The table cases start from a profile and a state that agree and
 * change either side, so a row shows what tips the answer. The later tests write a settings file
 * and run the whole check on a simulated machine, where the last active profile decides which
 * adapter is looked at.
 */
#include "../../settings/TestFiles.h"
#include "../discovery/DiscoveryFixture.h"

#include "engine/ProfileMatcher.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace quillon {
namespace {

// The office profile: both groups ticked, static, and an adapter that has exactly that.
Profile OfficeProfile()
{
    Profile p;
    p.name = "Office";
    p.groups.addresses = true;
    p.groups.dnsServers = true;
    p.staticAddresses = true;
    p.addresses = {{"10.0.0.2", QString("255.255.255.0"), {}}};
    p.gateways = {"10.0.0.1"};
    p.staticDnsServers = true;
    p.dnsServers = {"10.0.0.53", "10.0.0.54"};
    return p;
}

LiveAdapterState OfficeState()
{
    // Names, printer, proxy and IPv6 stay at their defaults; a case that ticks one of those groups
    // has to fill in the live side itself, unless the missing value is its point.
    LiveAdapterState s;
    s.addresses = {"10.0.0.2"};
    s.masks = {"255.255.255.0"};
    s.gateways = {"10.0.0.1"};
    s.dnsServers = {"10.0.0.53", "10.0.0.54"};
    return s;
}

// Ticks only the PC name, the workgroup and the DNS domain, as the adapter and machine have them.
void IdentityOnly(Profile& p, LiveAdapterState& s)
{
    // Clears the address and DNS ticks first, so that only the three groups below can decide the
    // result.
    p.groups = {};
    p.groups.computerName = true;
    p.groups.workgroup = true;
    p.groups.dnsDomain = true;
    p.computerName = "LAB";
    p.workgroup = "OFFICE";
    p.dnsDomain = "lab.example";
    s.computerName = "LAB";
    s.workgroup = "OFFICE";
    s.dnsDomain = "lab.example";
}

// Ticks IPv6 "Use the following" (no metric), as the adapter has it.
void Ipv6Office(Profile& p, LiveAdapterState& s)
{
    // Adds to the groups already ticked, so the office addresses and DNS servers still have to
    // match as well.
    p.groups.ipv6 = true;
    // The metric 0 means that the profile sets none, which is why the adapter's 1024 below still
    // matches.
    p.ipv6 = {Ipv6Method::Manual, {"2001:db8::5/64"}, "fe80::1", 0, {"2001:db8::53"}};
    s.ipv6 = Ipv6State{Ipv6Mode::Manual,
                       {{"2001:db8::5", 64, std::nullopt, AddressFamily::Ipv6}},
                       {{"fe80::1", 1024}},
                       {"2001:db8::53"}};
}

// The same with the profile's method and the adapter's mode changed.
std::function<void(Profile&, LiveAdapterState&)> Ipv6Modes(Ipv6Method method, Ipv6Mode mode)
{
    // Captures by value, because the function is kept in the table long after the arguments are
    // gone. Addresses, gateway and DNS servers stay equal on both sides, so the result turns on
    // method and mode alone.
    return [method, mode](Profile& p, LiveAdapterState& s) {
        Ipv6Office(p, s);
        p.ipv6.method = method;
        // Ipv6Office has to run first: it gives the optional state the value that is changed here.
        s.ipv6->mode = mode;
    };
}

// One row of the table. The text in what also becomes the test's name, so two rows must not differ
// in punctuation only.
struct MatchCase {
    const char* what;
    std::function<void(Profile&, LiveAdapterState&)> change;
    bool matches;
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.what;
}

class ProfileMatches : public testing::TestWithParam<MatchCase> { };

TEST_P(ProfileMatches, ComparesOnlyWhatTheTickedGroupsSet)
{
    // Both sides are built anew for each row, so no change carries over into the next one.
    Profile profile = OfficeProfile();
    LiveAdapterState state = OfficeState();
    GetParam().change(profile, state);
    EXPECT_EQ(ProfileMatcher::Matches(profile, state), GetParam().matches) << GetParam().what;
}

const MatchCase kCases[] = {
    {"the same static settings", [](Profile&, LiveAdapterState&) {}, true},
    {"stored octets with leading zeros",
     [](Profile& p, LiveAdapterState&) { p.addresses[0].address = "010.000.000.002"; }, true},
    {"another address", [](Profile&, LiveAdapterState& s) { s.addresses = {"10.0.0.3"}; }, false},
    {"another mask", [](Profile&, LiveAdapterState& s) { s.masks = {"255.255.0.0"}; }, false},
    {"one address more on the adapter",
     [](Profile&, LiveAdapterState& s) {
         // Address and mask are added together, since the two lists are paired by position.
         s.addresses << "10.0.0.9";
         s.masks << "255.255.255.0";
     },
     false},
    {"two addresses in the other order",
     [](Profile& p, LiveAdapterState& s) {
         p.addresses.append({"192.168.5.1", QString("255.255.255.0"), {}});
         s.addresses = {"192.168.5.1", "10.0.0.2"};
         s.masks = {"255.255.255.0", "255.255.255.0"};
     },
     true},
    {"a stored address without a mask",
     [](Profile& p, LiveAdapterState&) { p.addresses[0].mask.reset(); }, false},
    {"gateways in the other order",
     [](Profile& p, LiveAdapterState& s) {
         // The same two gateways on both sides: only their order differs, and that is enough to
         // refuse the match.
         p.gateways = {"10.0.0.1", "10.0.0.254"};
         s.gateways = {"10.0.0.254", "10.0.0.1"};
     },
     false},
    {"the gateway gone", [](Profile&, LiveAdapterState& s) { s.gateways.clear(); }, false},
    {"DNS servers in the other order",
     [](Profile&, LiveAdapterState& s) {
         s.dnsServers = {"10.0.0.54", "10.0.0.53"};
     },
     false},
    {"a static profile on an adapter run by DHCP",
     [](Profile&, LiveAdapterState& s) { s.dhcp = true; }, false},
    {"DHCP profile on a DHCP adapter, DNS automatic",
     [](Profile& p, LiveAdapterState& s) {
         p.staticAddresses = false;
         p.staticDnsServers = false;
         s.dhcp = true;
         s.addresses = {"172.16.0.40"};
         s.dnsServers = {"172.16.0.1"};
     },
     true},
    {"DHCP profile on a static adapter",
     [](Profile& p, LiveAdapterState&) { p.staticAddresses = false; }, false},
    {"automatic DNS on a static adapter that has servers",
     [](Profile& p, LiveAdapterState&) { p.staticDnsServers = false; }, false},
    {"automatic DNS on a static adapter without servers",
     [](Profile& p, LiveAdapterState& s) {
         // A static adapter gets no servers from the network, so automatic DNS is in effect there
         // only when the list is empty; the case above keeps the servers and fails.
         p.staticDnsServers = false;
         s.dnsServers.clear();
     },
     true},
    {"static DNS with no servers stored",
     [](Profile& p, LiveAdapterState& s) {
         // Both lists are empty and so equal, yet static DNS without a stored server is no match.
         p.dnsServers.clear();
         s.dnsServers.clear();
     },
     false},
    {"DNS group unticked: other servers do not count",
     [](Profile& p, LiveAdapterState& s) {
         // The address group is still ticked and agrees, which leaves something to match by.
         p.groups.dnsServers = false;
         s.dnsServers = {"8.8.8.8"};
     },
     true},
    {"IP group unticked: other addresses do not count",
     [](Profile& p, LiveAdapterState& s) {
         // Even DHCP on the adapter does not count once the IP group is unticked; the static DNS
         // servers alone carry the match.
         p.groups.addresses = false;
         s.dhcp = true;
         s.addresses = {"172.16.0.40"};
     },
     true},
    {"neither group ticked sets nothing to match",
     [](Profile& p, LiveAdapterState&) {
         // With nothing to compare no difference could be found, so this must be refused
         // explicitly or such a profile would match every adapter.
         p.groups.addresses = false;
         p.groups.dnsServers = false;
     },
     false},
    {"only the names and the domain ticked, all in effect",
     [](Profile& p, LiveAdapterState& s) { IdentityOnly(p, s); }, true},
    {"a name in another case, the long PC name in its NetBIOS form",
     [](Profile& p, LiveAdapterState& s) {
         IdentityOnly(p, s);
         // The PC name is cut at the first dot and then to 15 characters, which gives
         // "lab-pc-with-a-l"; upper and lower case are the same.
         p.computerName = "lab-pc-with-a-long-name.example.org";
         s.computerName = "LAB-PC-WITH-A-L";
         s.workgroup = "office";
     },
     true},
    {"another PC name",
     [](Profile& p, LiveAdapterState& s) {
         IdentityOnly(p, s);
         s.computerName = "OTHER";
     },
     false},
    {"a PC name that could not be read",
     [](Profile& p, LiveAdapterState& s) {
         IdentityOnly(p, s);
         // An unread name is unknown, and unknown is not taken as equal.
         s.computerName.reset();
     },
     false},
    {"another workgroup",
     [](Profile& p, LiveAdapterState& s) {
         IdentityOnly(p, s);
         s.workgroup = "HOME";
     },
     false},
    {"another DNS domain",
     [](Profile& p, LiveAdapterState& s) {
         IdentityOnly(p, s);
         s.dnsDomain = "home.example";
     },
     false},
    {"an empty PC name ticked sets nothing",
     [](Profile& p, LiveAdapterState& s) {
         // The profile's computer name is empty, so the tick has no value to compare, and no other
         // group is left to match by.
         p.groups = {};
         p.groups.computerName = true;
         s.computerName = "ANY";
     },
     false},
    {"WINS servers and the default printer",
     [](Profile& p, LiveAdapterState& s) {
         p.groups = {};
         p.groups.winsServers = true;
         p.groups.printer = true;
         // The profile stores three servers and the adapter reports the first two, which is
         // enough: the third is not held against it.
         p.winsServers = {"10.0.0.7", "10.0.0.8", "10.0.0.9"};
         p.printerName = "Office Laser";
         s.winsServers = {"10.0.0.7", "10.0.0.8"};
         s.defaultPrinter = "office laser";
     },
     true},
    {"another default printer",
     [](Profile& p, LiveAdapterState& s) {
         p.groups = {};
         p.groups.printer = true;
         p.printerName = "Office Laser";
         s.defaultPrinter = "Lab Inkjet";
     },
     false},
    {"a proxy for all, the desktop's one server per protocol alike",
     [](Profile& p, LiveAdapterState& s) {
         p.groups = {};
         p.groups.proxy = true;
         // Mode 1 is one manual server for all protocols, so the live settings must show the same
         // host and port for each of the four.
         p.proxy = {1, "proxy.example:3128", "localhost", ""};
         ProxySettings live;
         live.mode = ProxyMode::Manual;
         live.http = live.https = live.ftp = live.socks = {"proxy.example", 3128};
         live.directHosts = {"localhost"};
         s.proxy = live;
     },
     true},
    {"a proxy the desktop does not have, or does not keep at all",
     [](Profile& p, LiveAdapterState& s) {
         p.groups.proxy = true;
         // Mode 2 takes its settings from a script address. The live mode agrees and only the
         // address differs.
         p.proxy = {2, "", "", "http://wpad.example/wpad.dat"};
         ProxySettings live;
         live.mode = ProxyMode::Automatic;
         live.autoConfigUrl = "http://other.example/wpad.dat";
         s.proxy = live;
     },
     false},
    {"no proxy ticked with a desktop that keeps none",
     [](Profile& p, LiveAdapterState&) {
         p.groups.proxy = true;
         // Mode 0 asks for no proxy, but the live side has no proxy value at all, which is not the
         // same as a proxy that is switched off.
         p.proxy = {0, "", "", ""};
     },
     false},
    {"a ticked proxy whose keys cannot be applied sets nothing",
     [](Profile& p, LiveAdapterState& s) {
         p.groups.proxy = true;
         // Port 99999 is above the highest port, 65535, so the proxy group drops out of the
         // comparison and the office addresses and DNS servers decide.
         p.proxy = {1, "proxy.example:99999", "", ""};
         s.proxy = ProxySettings{};
     },
     true},
    {"IPv6 as the profile sets it, any metric where it sets none", Ipv6Office, true},
    {"IPv6 addresses in another form and order",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         // 2001:DB8:0::5 and 2001:db8::5 are the same address written differently. The second
         // address is inserted in front on the adapter, so the order differs too.
         p.ipv6.addresses = {"2001:DB8:0::5/64", "2001:db8:1::5/48"};
         s.ipv6->addresses.insert(s.ipv6->addresses.begin(),
                                  {"2001:db8:1::5", 48, std::nullopt, AddressFamily::Ipv6});
     },
     true},
    {"IPv6 address of another prefix",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         // The address is the same, but 48 against the profile's 64 makes it another setting.
         s.ipv6->addresses.front().prefixLength = 48;
     },
     false},
    {"IPv6 address more on the adapter",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         s.ipv6->addresses.push_back({"2001:db8::6", 64, std::nullopt, AddressFamily::Ipv6});
     },
     false},
    {"IPv6 gateway with another metric than the profile sets",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         // Once the profile sets a metric it is compared: 100 here against 1024 on the adapter.
         p.ipv6.gatewayMetric = 100;
     },
     false},
    {"IPv6 gateway gone",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         s.ipv6->gateways.clear();
     },
     false},
    {"IPv6 DNS servers of another",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         s.ipv6->dnsServers = {"2001:db8::54"};
     },
     false},
    {"IPv6 static profile on an automatic adapter",
     Ipv6Modes(Ipv6Method::Manual, Ipv6Mode::Automatic), false},
    {"IPv6 automatic with what the network gave",
     Ipv6Modes(Ipv6Method::Automatic, Ipv6Mode::Automatic), true},
    {"IPv6 off on an adapter with IPv6 off", Ipv6Modes(Ipv6Method::Disabled, Ipv6Mode::Off), true},
    {"IPv6 off on an automatic adapter", Ipv6Modes(Ipv6Method::Disabled, Ipv6Mode::Automatic),
     false},
    {"IPv6 of a method this version does not know",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         // Addresses, gateway and servers all agree, but without a known method there is no
         // telling what the profile would set.
         p.ipv6.method.reset();
     },
     false},
    {"IPv6 ticked where the backend does not read it",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         // The office groups still agree; the missing IPv6 state alone refuses the match.
         s.ipv6.reset();
     },
     false},
    {"IPv6 unticked leaves the adapters IPv6 out",
     [](Profile&, LiveAdapterState& s) {
         // The profile does not tick IPv6, so even IPv6 switched off on the adapter makes no
         // difference.
         s.ipv6 = Ipv6State{Ipv6Mode::Off, {}, {}, {}};
     },
     true},
    {"only IPv6 ticked is something to tell the profile by",
     [](Profile& p, LiveAdapterState& s) {
         Ipv6Office(p, s);
         p.groups.addresses = false;
         p.groups.dnsServers = false;
     },
     true},
    {"the addresses match, the PC name does not",
     [](Profile& p, LiveAdapterState& s) {
         // Every ticked group has to agree: the addresses and DNS servers do, and the one
         // differing name outweighs them.
         p.groups.computerName = true;
         p.computerName = "LAB";
         s.computerName = "OFFICE";
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ProfileMatches, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MatchCase>& info) {
                             // GoogleTest wants names of letters, digits and underscores, unique
                             // within the suite; "another mask" becomes "another_mask".
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST(LiveState, KeepsIpv4AndDropsTheNoAddressEntryAndIpv6Apart)
{
    SimAdapter a = ListedAdapter("eth0", "00:11:22:33:44:55");
    a.dhcpEnabled = true;
    a.ipAddress = QStringList{"0.0.0.0", "10.0.0.2", "fe80::1"};
    a.ipSubnet = QStringList{"0.0.0.0", "255.255.255.0", "64"};
    // The IPv6 gateway comes first, so the IPv4 one must be found by its family and not by its
    // position.
    a.defaultIPGateway = QStringList{"fe80::ff", "10.0.0.1"};
    // A list the adapter does not report reads as empty here, not as unset.
    a.dnsServerSearchOrder = std::nullopt;
    a.ipv6 = {Ipv6Mode::Off, {}, {}, {}};
    SimPlatform sim(MachineWith({a}));
    // The list from Connect is a temporary that lasts until the end of this statement, long enough
    // for the state to be read from its first adapter.
    const LiveAdapterState state = ReadLiveState(*sim.adapters().Connect().front());
    EXPECT_EQ(state.ipv6, a.ipv6);
    EXPECT_TRUE(state.dhcp);
    EXPECT_EQ(state.addresses, QStringList{"10.0.0.2"});
    EXPECT_EQ(state.masks, QStringList{"255.255.255.0"});
    EXPECT_EQ(state.gateways, QStringList{"10.0.0.1"});
    EXPECT_TRUE(state.dnsServers.isEmpty());
}

// Profile 1 (Office) and 2 (Lab) on eth0, profile 3 (Other) on eth1; each sets static
// addresses that only one adapter state has.
const QByteArray kSettings = "[Settings]\nDevices=2\nLastActive=%LAST%\n"
                             "[Device0]\nSettingID={eth0}\n[Device1]\nSettingID={eth1}\n"
                             "[1]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.0.0.2:255.255.255.0|\nGatewayList=10.0.0.1|\n"
                             "[2]\nname=Lab\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.0.0.2:255.255.255.0|\nGatewayList=10.0.0.1|\n"
                             "[3]\nname=Other\nDeviceID=1\nchkIP=1\nIPradio=1\n"
                             "IPList=10.0.0.2:255.255.255.0|\nGatewayList=10.0.0.1|\n";

class MatcherCheck : public testing::Test, public test::SettingsFolderFixture {
protected:
    MatcherCheck()
    {
        SimState machine = MachineWith({ListedAdapter("eth0", "00:11:22:33:44:55"),
                                        ListedAdapter("eth1", "00:11:22:33:44:66")});
        // Only eth0 gets a connection name; eth1 is therefore reported as "[?]" below.
        machine.connectionNames["{eth0}"] = "eth0";
        sim = std::make_unique<SimPlatform>(machine);
    }

    ProfileMatcher::Result CheckWith(const char* lastActive)
    {
        // Works on a copy, because replace changes the text in place and every check needs the
        // placeholder again.
        QByteArray settings = kSettings;
        settings.replace("%LAST%", lastActive);
        return ProfileMatcher(*sim).Check(IniFile(settingsWith(settings)));
    }

    // Tests change the machine by taking a copy of its state, editing that and setting it back
    // before the next check.
    std::unique_ptr<SimPlatform> sim;
};

TEST_F(MatcherCheck, NamesTheLastActiveProfileFirstOnItsAdapter)
{
    ProfileMatcher::Result result = CheckWith("2");
    EXPECT_EQ(result.adapterName, "eth0");
    ASSERT_TRUE(result.match);
    // Profiles 1 and 2 store the same values, so only LastActive=2 can put Lab ahead of Office.
    EXPECT_EQ(result.match->profile, 2);
    EXPECT_EQ(result.match->profileName, "Lab");

    // eth1 has the same settings; of the profiles, only those on eth1 are candidates.
    result = CheckWith("3");
    EXPECT_EQ(result.adapterName, "[?]");
    ASSERT_TRUE(result.match);
    EXPECT_EQ(result.match->profile, 3);

    // A last active profile without an adapter names none.
    result = CheckWith("0");
    EXPECT_EQ(result.adapterName, "");
    EXPECT_FALSE(result.match);
}

TEST_F(MatcherCheck, OtherProfilesOfTheAdapterCountWhenTheLastOneNoLongerMatches)
{
    SimState machine = sim->state();
    machine.adapters[0].ipAddress = QStringList{"10.0.0.77"};
    sim->setState(machine);
    EXPECT_FALSE(CheckWith("1").match);

    QByteArray settings = kSettings;
    settings.replace("%LAST%", "1");
    // Profile 1 is still the last active one and still picks eth0; the search then goes on to this
    // profile, the only one there with 10.0.0.77.
    settings += "[4]\nname=Now\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                "IPList=10.0.0.77:255.255.255.0|\nGatewayList=10.0.0.1|\n";
    const ProfileMatcher::Result result =
        ProfileMatcher(*sim).Check(IniFile(settingsWith(settings)));
    ASSERT_TRUE(result.match);
    EXPECT_EQ(result.match->profileName, "Now");
}

// Profiles of another adapter never count, however well their values fit this one.
TEST_F(MatcherCheck, ProfilesOfAnotherAdapterAreNoCandidates)
{
    SimState machine = sim->state();
    machine.adapters[1].ipAddress = QStringList{"10.0.0.2"}; // eth1 as profiles 1 and 2 set it
    machine.adapters[1].ipSubnet = QStringList{"255.255.255.0"};
    machine.adapters[1].defaultIPGateway = QStringList{"10.0.0.1"};
    machine.adapters[0].ipAddress = QStringList{"10.0.0.99"};
    sim->setState(machine);
    QByteArray settings = kSettings;
    settings.replace("%LAST%", "3");
    // Profile 3 must stop fitting its own adapter, or it would be named rightly. The search text
    // has to equal the lines in kSettings exactly: if those change, nothing is replaced and the
    // test fails.
    settings.replace("[3]\nname=Other\nDeviceID=1\nchkIP=1\nIPradio=1\nIPList=10.0.0.2",
                     "[3]\nname=Other\nDeviceID=1\nchkIP=1\nIPradio=1\nIPList=10.0.0.3");
    const ProfileMatcher::Result result =
        ProfileMatcher(*sim).Check(IniFile(settingsWith(settings)));
    EXPECT_EQ(result.adapterName, "[?]");
    // The message is built only when the expectation fails, and then there is a match to read the
    // name from.
    EXPECT_FALSE(result.match) << "claimed " << qPrintable(result.match->profileName);
}

// Every profile is a candidate, the last one too; and one that only sets the names matches.
TEST_F(MatcherCheck, TheSixthProfileAndAnIdentityOnlyProfileCount)
{
    SimState machine = sim->state();
    machine.adapters[0].ipAddress = QStringList{"10.0.0.77"};
    machine.adapters[0].dnsDomain = "lab.example";
    // The host name counts up to its first dot, so this machine is LAB to the profile further
    // down.
    machine.hostName = "lab.example.org";
    machine.workgroup = "OFFICE";
    sim->setState(machine);
    QByteArray settings = kSettings;
    settings.replace("%LAST%", "1");
    // Section 4 is missing at this point, so the search must not end at the first gap in the
    // numbers.
    settings += "[5]\nname=Last\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                "IPList=10.0.0.77:255.255.255.0|\nGatewayList=10.0.0.1|\n";
    ProfileMatcher::Result result = ProfileMatcher(*sim).Check(IniFile(settingsWith(settings)));
    ASSERT_TRUE(result.match);
    EXPECT_EQ(result.match->profile, 5);

    // Starting again from kSettings removes profile 5, which would still fit eth0 at 10.0.0.77.
    settings = kSettings;
    settings.replace("%LAST%", "4");
    // IP and DNS are explicitly unticked, so the names and the domain are all there is to compare;
    // "office" matches OFFICE despite the case.
    settings += "[4]\nname=Names\nDeviceID=0\nchkIP=0\nchkDNS=0\nchkComputername=1\n"
                "Computername=LAB\nchkWorkgroup=1\nWorkgroup=office\nchkDNSDomain=1\n"
                "DNSDomain=lab.example\n";
    result = ProfileMatcher(*sim).Check(IniFile(settingsWith(settings)));
    ASSERT_TRUE(result.match);
    EXPECT_EQ(result.match->profileName, "Names");
}

TEST_F(MatcherCheck, AnAdapterThatIsGoneMatchesNothing)
{
    SimState machine = sim->state();
    // eth1 moves up to the first place and has just the settings profile 1 wants. It must not be
    // taken for eth0: the adapter is found by its setting id, not by its position.
    machine.adapters.removeFirst();
    sim->setState(machine);
    const ProfileMatcher::Result result = CheckWith("1");
    EXPECT_EQ(result.adapterName, "");
    EXPECT_FALSE(result.match);
}

} // namespace
} // namespace quillon
