// One table of cases that every backend must answer alike: each case starts the backend with an
// adapter in a given state, calls the platform the way the engine does, and compares the
// answers and the state afterwards. Answers that a backend gives otherwise are written beside
// the case, keyed by the backend's name, so that a difference is a decision and not a drift.
#include "BackendFixture.h"

#include "support/QStringPrinter.h"
#include "validation/Ipv6Text.h"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace quillon::contract {

// GoogleTest finds this overload by argument-dependent lookup and calls it when a comparison of
// two states fails; the checks that call testing::PrintToString come here too. A field that is
// compared but not printed here would give a failure with two equal texts, so extend both
// together.
void PrintTo(const BackendState& s, std::ostream* out)
{
    const auto list = [](const QStringList& l) { return '[' + l.join(", ").toStdString() + ']'; };
    QStringList addresses;
    for (const IpAddress& a : s.adapter.addresses)
        addresses << QStringLiteral("%1/%2").arg(a.address).arg(a.prefixLength);
    QStringList gateways;
    for (const IpGateway& g : s.adapter.gateways)
        gateways << QStringLiteral("%1 metric %2").arg(g.address).arg(g.metric);
    // No value and an empty list are different states and print differently: "none" against "[]".
    const auto servers = s.adapter.dnsServers;
    *out << "{addresses " << list(addresses) << ", gateways " << list(gateways) << ", dns "
         << (servers ? list(*servers) : std::string("none")) << ", domain \""
         << s.adapter.dnsDomain.toStdString() << "\", wins " << list(s.winsServers) << ", dhcp "
         << s.adapter.dhcp << ", host \"" << s.hostName.toStdString() << "\", workgroup \""
         << s.workgroup.toStdString() << "\", printers " << list(s.printers) << ", default \""
         << s.defaultPrinter.toStdString() << '"';
    // The IPv6 part is printed when the state holds one, whatever its mode, so a state without it
    // differs visibly from one that is switched off. The mode appears as its enumerator's number.
    if (const std::optional<Ipv6State>& v6 = s.adapter.ipv6) {
        QStringList v6Addresses;
        for (const IpAddress& a : v6->addresses)
            v6Addresses << QStringLiteral("%1/%2").arg(a.address).arg(a.prefixLength);
        QStringList v6Gateways;
        for (const IpGateway& g : v6->gateways)
            v6Gateways << QStringLiteral("%1 metric %2").arg(g.address).arg(g.metric);
        *out << ", ipv6 {mode " << static_cast<int>(v6->mode) << ", addresses " << list(v6Addresses)
             << ", gateways " << list(v6Gateways) << ", dns " << list(v6->dnsServers) << '}';
    }
    *out << '}';
}

namespace {

// A platform call's answer as the activation shows it: a result code, a network-management
// error number, 0 for a service call that succeeded, -3 for a PC name that could not be set
// and 66 for a printer that could not be made the default.
using Answer = std::int64_t;
using Answers = QList<Answer>;

// What an act may touch. These are references into the running test: the adapter belongs to the
// list that the test body holds, so an act must not keep the context after it returns.
struct Context {
    Platform& platform;
    AdapterConfig& adapter;
    BackendFixture& fixture;
};

using Act = std::function<Answers(Context&)>;
using Check =
    std::function<void(const BackendState& start, const BackendState& now, const Answers& answers)>;

// One row of the table. The rows are written as plain brace lists, so the order of the fields is
// part of their meaning; answersOf stands last with a default so that a row may leave it out.
struct ContractCase {
    // Becomes part of the GoogleTest name, so it must be unique in both tables and hold nothing
    // but letters, digits and underscores.
    const char* name;
    StartingState start;
    Act act;
    // One answer for each call the act records, in the order of the calls; the lists are compared
    // whole, so a missing answer fails as a wrong one does.
    Answers answers;
    // Gets as start what the backend itself read back before the act, not the state written in
    // this row.
    Check check;
    // Backends that answer otherwise, by name.
    QMap<QString, Answers> answersOf = {};
};

// Without this overload GoogleTest would show a parameter of this type as its raw bytes.
void PrintTo(const ContractCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds on MachineStart, so a case names just what it needs beyond that. An empty change is
// skipped, because calling an empty std::function throws.
StartingState Start(const std::function<void(BackendState&)>& change = {}, bool dhcpServer = false)
{
    StartingState start{MachineStart(), dhcpServer};
    if (change)
        change(start.state);
    return start;
}

// This provides the DHCP server, not the lease: the adapter is still as MachineStart has it, and
// an act must go through TakeLease before a lease can be expected.
StartingState StartWithLease()
{
    return Start({}, true);
}

// NetworkManager keeps DNS settings only for a link with an IPv4 configuration, and hands a
// search domain to systemd-resolved only with name servers: the DNS cases start with an address
// (and a domain with a server) on every backend.
StartingState StartWithAddress(const std::function<void(BackendState&)>& change = {})
{
    // The address is set before the case's own change runs, so a case can add to the adapter or
    // replace the address itself.
    return Start([change](BackendState& s) {
        s.adapter.addresses = {{"10.1.0.5", 24}};
        if (change)
            change(s);
    });
}

// The default is the second printer, so making Alpha the default is a real change, and a backend
// that just took the first one would not read back as this starting state.
StartingState StartWithPrinters()
{
    return Start([](BackendState& s) {
        s.printers = {"Alpha", "Beta"};
        s.defaultPrinter = "Beta";
    });
}

Check Unchanged()
{
    return [](const BackendState& start, const BackendState& now, const Answers&) {
        EXPECT_EQ(now, start);
    };
}

// The whole state is compared, so the change names what should differ and everything else is
// thereby checked to have stayed. The change is captured by value because the check runs long
// after this call has returned.
Check Becomes(const std::function<void(BackendState&)>& change)
{
    return [change](const BackendState& start, const BackendState& now, const Answers&) {
        BackendState expected = start;
        change(expected);
        EXPECT_EQ(now, expected);
    };
}

// For a case that backends answer differently: the change when every call was done, else none.
Check BecomesWhenDone(const std::function<void(BackendState&)>& change)
{
    // Picks the check from the answers the backend really gave. For the gateway off the network,
    // an answer of 0 demands the new gateway, while 71 on linux demands the starting state.
    // Whether the answer was the right one for this backend is compared in the test body, not
    // here.
    return [change](const BackendState& start, const BackendState& now, const Answers& answers) {
        const bool done =
            std::all_of(answers.begin(), answers.end(), [](Answer a) { return a == 0; });
        (done ? Becomes(change) : Unchanged())(start, now, answers);
    };
}

// Gives calls that answer with a bool a place in the same list of answers: Done(true, -3) is 0 and
// Done(false, -3) is -3.
Answer Done(bool succeeded, Answer failure)
{
    return succeeded ? 0 : failure;
}

// A lease has arrived: one address of the leased network and the leased gateway.
bool Leased(const BackendState& s)
{
    const AdapterState& a = s.adapter;
    return a.dhcp && a.addresses.size() == 1
        && a.addresses.front().address.startsWith(QLatin1String(kLeasedNetwork))
        && !a.gateways.empty();
}

// Switches the adapter to DHCP as the activation does, and waits for the lease.
Answers TakeLease(Context& c)
{
    // A braced list is evaluated from left to right, so the old gateways are removed before DHCP
    // is switched on. The other way round, the removal could hit the gateway that the lease
    // brings. The acts below that make several calls in one list rely on the same rule.
    const Answers answers{c.adapter.SetGateways({}, std::nullopt), c.adapter.EnableDHCP()};
    // ASSERT cannot be used in a function that returns a value, so a lease that fails to arrive is
    // recorded here and the act goes on to return its answers.
    EXPECT_TRUE(Leased(c.fixture.readWhen(Leased))) << "no lease arrived";
    return answers;
}

const QStringList kMask24{"255.255.255.0"};

std::vector<ContractCase> Cases()
{
    return {
        {"StaticAddressesWithTheirMasksReplaceWhatTheAdapterHad",
         Start([](BackendState& s) {
             // This address is neither of the two that are set, so one left behind shows in the
             // comparison.
             s.adapter.addresses = {{"192.168.9.9", 24}};
         }),
         [](Context& c) {
             return Answers{c.adapter.EnableStatic({"10.1.0.5", "10.2.0.7"},
                                                   {"255.255.255.0", "255.255.0.0"})};
         },
         {0},
         Becomes([](BackendState& s) {
             s.adapter.addresses = {{"10.1.0.5", 24}, {"10.2.0.7", 16}};
         })},
        {"StaticAgainKeepsTheAddressThatStays",
         Start([](BackendState& s) {
             s.adapter.addresses = {{"10.2.0.7", 16}, {"10.1.0.5", 24}};
         }),
         [](Context& c) {
             return Answers{c.adapter.EnableStatic({"10.2.0.7", "10.3.0.1"},
                                                   {"255.255.0.0", "255.255.255.255"})};
         },
         {0},
         Becomes([](BackendState& s) {
             s.adapter.addresses = {{"10.2.0.7", 16}, {"10.3.0.1", 32}};
         })},
        {"GatewaysGetTheirMetrics",
         StartWithAddress(),
         [](Context& c) {
             // Metrics travel as text and pair with the gateways by position; the state holds them
             // as numbers.
             return Answers{c.adapter.SetGateways({"10.1.0.1", "10.1.0.2", "10.1.0.3"},
                                                  QStringList{"1", "2", "3"})};
         },
         {0},
         Becomes([](BackendState& s) {
             s.adapter.gateways = {{"10.1.0.1", 1}, {"10.1.0.2", 2}, {"10.1.0.3", 3}};
         })},
        {"GatewaysReplaceThoseBefore",
         Start([](BackendState& s) {
             s.adapter.addresses = {{"10.1.0.5", 24}};
             // Neither old gateway is the new one and neither has its metric, so anything kept
             // from before is visible.
             s.adapter.gateways = {{"10.1.0.8", 2}, {"10.1.0.9", 5}};
         }),
         [](Context& c) { return Answers{c.adapter.SetGateways({"10.1.0.1"}, QStringList{"1"})}; },
         {0},
         Becomes([](BackendState& s) {
             s.adapter.gateways = {{"10.1.0.1", 1}};
         })},
        {"NoGatewaysRemovesThemAll",
         Start([](BackendState& s) {
             s.adapter.addresses = {{"10.1.0.5", 24}};
             // Removing is done with an empty list of gateways and no metrics at all,
             // std::nullopt, which is also how TakeLease does it.
             s.adapter.gateways = {{"10.1.0.8", 1}, {"10.1.0.9", 2}};
         }),
         [](Context& c) { return Answers{c.adapter.SetGateways({}, std::nullopt)}; },
         {0},
         Becomes([](BackendState& s) { s.adapter.gateways.clear(); })},
        {"DhcpBringsTheLeaseInPlaceOfTheStaticAddress",
         Start(
             [](BackendState& s) {
                 // Both the static address and its gateway must disappear: Leased accepts a single
                 // address, and the check below accepts a single gateway, the leased one.
                 s.adapter.addresses = {{"10.1.0.5", 24}};
                 s.adapter.gateways = {{"10.1.0.1", 1}};
             },
             true),
         TakeLease,
         {0, 0},
         [](const BackendState&, const BackendState& now, const Answers&) {
             EXPECT_TRUE(Leased(now)) << testing::PrintToString(now);
             EXPECT_EQ(now.adapter.addresses.front().prefixLength, kLeasedPrefixLength);
             // The metric of the lease's route is the DHCP client's choice.
             ASSERT_EQ(now.adapter.gateways.size(), 1u);
             // ASSERT_EQ above leaves this lambda when the count is wrong, so front() is not
             // reached on an empty list.
             EXPECT_EQ(now.adapter.gateways.front().address, QLatin1String(kLeasedGateway));
         }},
        {"StaticAgainEndsDhcp",
         StartWithLease(),
         [](Context& c) {
             // The lease has to be in place before the static call, or the case would not show
             // that DHCP ends.
             Answers answers = TakeLease(c);
             answers << c.adapter.EnableStatic({"10.77.0.9"}, kMask24);
             return answers;
         },
         {0, 0, 0},
         [](const BackendState&, const BackendState& now, const Answers&) {
             EXPECT_FALSE(now.adapter.dhcp);
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments. Gateways and DNS servers are not looked at in this case.
             EXPECT_EQ(now.adapter.addresses, (std::vector<IpAddress>{{"10.77.0.9", 24}}));
         }},
        {"AutomaticDnsOnALeaseGivesTheLeasesServers",
         StartWithLease(),
         [](Context& c) {
             Answers answers = TakeLease(c);
             // A server is set by hand first so that the automatic setting has something to take
             // away; without it, a call that does nothing would pass as well.
             answers << c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9"})
                     << c.adapter.SetDNSServerSearchOrder(std::nullopt);
             return answers;
         },
         {0, 0, 0, 0},
         [](const BackendState&, const BackendState& now, const Answers&) {
             EXPECT_EQ(now.adapter.dnsServers, QStringList{kLeasedDnsServer});
         }},
        {"DnsServersInOrderAndTheDomain",
         StartWithAddress([](BackendState& s) { s.adapter.dnsServers = QStringList{"10.0.0.53"}; }),
         [](Context& c) {
             return Answers{c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9", "1.1.1.1"}),
                            c.adapter.SetDNSDomain("corp.example")};
         },
         {0, 0},
         Becomes([](BackendState& s) {
             s.adapter.dnsServers = QStringList{"9.9.9.9", "1.1.1.1"};
             s.adapter.dnsDomain = "corp.example";
         })},
        {"ALoopbackDnsServerIsAResolverOnTheMachine",
         StartWithAddress(),
         [](Context& c) {
             return Answers{c.adapter.SetDNSServerSearchOrder(QStringList{"127.0.0.1"})};
         },
         {0},
         Becomes([](BackendState& s) { s.adapter.dnsServers = QStringList{"127.0.0.1"}; })},
        {"AutomaticDnsWithoutALeaseLeavesNoServers",
         StartWithAddress(),
         [](Context& c) {
             return Answers{c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9"}),
                            c.adapter.SetDNSServerSearchOrder(std::nullopt)};
         },
         {0, 0},
         Unchanged()},
        {"AnEmptyDnsDomainClearsIt",
         StartWithAddress([](BackendState& s) {
             s.adapter.dnsServers = QStringList{"10.0.0.53"};
             // An empty domain means clearing this one and answers 0; it is not treated as a
             // malformed name, which would answer 73.
             s.adapter.dnsDomain = "old.example";
         }),
         [](Context& c) { return Answers{c.adapter.SetDNSDomain("")}; },
         {0},
         Becomes([](BackendState& s) { s.adapter.dnsDomain.clear(); })},
        {"WinsServersPrimaryAndSecondary",
         Start(),
         [](Context& c) { return Answers{c.adapter.SetWINSServer("10.0.0.7", "10.0.0.8")}; },
         {0},
         Becomes([](BackendState& s) {
             s.winsServers = {"10.0.0.7", "10.0.0.8"};
         })},
        {"AddressesReachTheSystemInNormalForm",
         StartWithAddress(),
         [](Context& c) {
             // A resolver reads 010 as octal: the system must get what was checked.
             return Answers{
                 c.adapter.SetDNSServerSearchOrder(QStringList{"010.000.000.053", "9.9.9.09"}),
                 c.adapter.SetWINSServer("010.000.000.007", "")};
         },
         {0, 0},
         Becomes([](BackendState& s) {
             s.adapter.dnsServers = QStringList{"10.0.0.53", "9.9.9.9"};
             // An empty secondary server adds no entry, so the list has one element and not an
             // empty second one.
             s.winsServers = {"10.0.0.7"};
         })},
        {"NoWinsServersClearsThem",
         Start([](BackendState& s) {
             s.winsServers = {"10.0.0.7", "10.0.0.8"};
         }),
         [](Context& c) {
             // The first call shrinks two servers to one and the second, with both names empty,
             // clears the rest, so the result does not depend on how many there were.
             return Answers{c.adapter.SetWINSServer("10.0.0.9", ""),
                            c.adapter.SetWINSServer("", "")};
         },
         {0, 0},
         Becomes([](BackendState& s) { s.winsServers.clear(); })},
        {"PcName",
         Start(),
         [](Context& c) {
             return Answers{Done(c.platform.identity().SetComputerName("lab-pc"), -3)};
         },
         {0},
         Becomes([](BackendState& s) { s.hostName = "lab-pc"; })},
        {"PcNameThatIsNoNetBiosName",
         Start(),
         [](Context& c) {
             Answers answers;
             // A blank, an empty name, 16 letters where a NetBIOS computer name has room for 15,
             // and a semicolon. Each is a call of its own with its own answer.
             for (const QString name : {"bad name", "", "ABCDEFGHIJKLMNOP", "pc;reboot"})
                 answers << Done(c.platform.identity().SetComputerName(name), -3);
             return answers;
         },
         {-3, -3, -3, -3},
         Unchanged()},
        {"Workgroup",
         Start(),
         [](Context& c) { return Answers{c.platform.identity().JoinWorkgroup("OFFICE")}; },
         {0},
         Becomes([](BackendState& s) { s.workgroup = "OFFICE"; })},
        {"WorkgroupThatIsNoValidName",
         Start(),
         [](Context& c) {
             Answers answers;
             // A line break, an empty name, 16 characters, which is one too many, and a vertical
             // bar.
             for (const QString name : {"WG\n[homes]", "", "SIXTEEN-LETTERS!", "A|B"})
                 answers << c.platform.identity().JoinWorkgroup(name);
             return answers;
         },
         {2695, 2695, 2695, 2695},
         Unchanged()},
        {"DefaultPrinter",
         StartWithPrinters(),
         [](Context& c) {
             Printers& printers = c.platform.printers();
             // Stays false when Alpha is not among the installed printers, so a printer missing
             // from the list gives 66 and fails the case instead of passing unnoticed.
             bool made = false;
             for (const PrinterInfo& printer : printers.InstalledPrinters())
                 if (printer.name == QLatin1String("Alpha"))
                     made = printers.MakeDefault(printer);
             return Answers{Done(made, 66)};
         },
         {0},
         Becomes([](BackendState& s) { s.defaultPrinter = "Alpha"; })},
        {"UnknownPrinterLeavesTheDefault",
         StartWithPrinters(),
         [](Context& c) {
             // The first name differs from an installed printer only in case and must still be
             // unknown; the second exists in no spelling.
             return Answers{Done(c.platform.printers().MakeDefault({"alpha", "alpha", "", ""}), 66),
                            Done(c.platform.printers().MakeDefault({"Gone", "Gone", "", ""}), 66)};
         },
         {66, 66},
         Unchanged()},

        // Errors: the answer, and nothing changed.
        {"InvalidAddress70",
         StartWithAddress(),
         [](Context& c) {
             Answers answers;
             for (const QString address : {"300.1.1.1", "1.2.3", "", "0.0.0.0", "224.0.0.5",
                                           "255.255.255.255", "10.0.0.x", " 10.1.0.6"})
                 answers << c.adapter.EnableStatic({"10.1.0.6", address}, {kMask24[0], kMask24[0]});
             return answers;
         },
         {70, 70, 70, 70, 70, 70, 70, 70},
         Unchanged()},
        {"InvalidMask66",
         StartWithAddress(),
         [](Context& c) {
             Answers answers;
             // A mask with a gap in its ones, an empty one, one without any ones, a number above
             // 255, and a prefix length where a mask is expected. The first pair is valid here
             // too, so a partial change would show.
             for (const QString mask : {"255.0.255.0", "", "0.0.0.0", "255.255.255.256", "24"})
                 answers << c.adapter.EnableStatic({"10.1.0.6", "10.1.0.7"}, {kMask24[0], mask});
             return answers;
         },
         {66, 66, 66, 66, 66},
         Unchanged()},
        {"InvalidGateway71",
         StartWithAddress(),
         [](Context& c) {
             Answers answers;
             // The bad gateway again follows a good one, and there are two metrics for two
             // gateways, so that the answer is 71 for the gateway and not 68 for lists of unequal
             // length.
             for (const QString gateway : {"1.2.3", "0.0.0.0", "10.0.0.x", "224.0.0.1", ""})
                 answers << c.adapter.SetGateways({"10.1.0.2", gateway}, QStringList{"1", "2"});
             return answers;
         },
         {71, 71, 71, 71, 71},
         Unchanged()},
        {"InvalidListsOfAddressesOrMetrics68",
         StartWithAddress(),
         [](Context& c) {
             // One address without a mask, no addresses at all, and one gateway with two metrics.
             return Answers{c.adapter.EnableStatic({"10.1.0.6"}, {}),
                            c.adapter.EnableStatic({}, {}),
                            c.adapter.SetGateways({"10.1.0.1"}, QStringList{"1", "2"})};
         },
         {68, 68, 68},
         Unchanged()},
        {"InvalidDnsOrWinsServer70",
         StartWithAddress([](BackendState& s) {
             // Values are present beforehand so that a call which clears the old servers before it
             // checks the new ones is caught.
             s.adapter.dnsServers = QStringList{"10.0.0.53"};
             s.winsServers = {"10.0.0.7"};
         }),
         [](Context& c) {
             // In this call the valid server comes before the invalid one, and in the first WINS
             // call a valid primary comes with an invalid secondary: one bad entry must refuse the
             // whole call.
             return Answers{c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9", "300.1.1.1"}),
                            c.adapter.SetDNSServerSearchOrder(QStringList{"0.0.0.0"}),
                            c.adapter.SetDNSServerSearchOrder(QStringList{"224.0.0.251"}),
                            c.adapter.SetWINSServer("10.0.0.8", "1.2.3"),
                            c.adapter.SetWINSServer("10.0.0.7\n[evil]", "")};
         },
         {70, 70, 70, 70, 70},
         Unchanged()},
        {"InvalidDnsDomain73",
         StartWithAddress([](BackendState& s) {
             s.adapter.dnsServers = QStringList{"10.0.0.53"};
             s.adapter.dnsDomain = "keep.example";
         }),
         [](Context& c) {
             // An empty label, a line break with more text after it, and a label that begins with
             // a hyphen. The old domain must survive all three.
             return Answers{c.adapter.SetDNSDomain("bad..example"),
                            c.adapter.SetDNSDomain("a.example\nnameserver 6.6.6.6"),
                            c.adapter.SetDNSDomain("-a.example")};
         },
         {73, 73, 73},
         Unchanged()},
        {"ADisabledAdapterIsNotConfigured84",
         StartWithAddress(),
         [](Context& c) {
             // Disabled only now, after the starting state was read and the adapter object was
             // obtained. Unchanged therefore also requires that the disabled adapter still reads
             // back with its address.
             c.fixture.disableAdapter();
             return Answers{c.adapter.EnableStatic({"10.1.0.6"}, kMask24),
                            c.adapter.SetGateways({"10.1.0.1"}, QStringList{"1"}),
                            c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9"})};
         },
         {84, 84, 84},
         Unchanged()},
        // The kernel takes no gateway it cannot reach on the link; the simulated service keeps it.
        {"AGatewayOffTheAdaptersNetwork",
         StartWithAddress(),
         [](Context& c) { return Answers{c.adapter.SetGateways({"10.99.0.1"}, QStringList{"1"})}; },
         {0},
         BecomesWhenDone([](BackendState& s) {
             s.adapter.gateways = {{"10.99.0.1", 1}};
         }),
         {{"linux", {71}}}},
        {"MetricsOutsideOneTo9999",
         StartWithAddress(),
         [](Context& c) {
             Answers answers;
             // 0 and 10000 are the values just outside the range; the other two are a negative
             // number and a word.
             for (const QString metric : {"0", "10000", "-1", "one"})
                 answers << c.adapter.SetGateways({"10.1.0.1"}, QStringList{metric});
             return answers;
         },
         {68, 68, 68, 68},
         Unchanged()},
        {"AnAdapterThatVanishedIsNotFound94",
         StartWithAddress(),
         [](Context& c) {
             // The calls below go through an adapter object obtained while the adapter still
             // existed, and each must find out for itself that it is gone.
             c.fixture.removeAdapter();
             return Answers{c.adapter.EnableStatic({"10.1.0.6"}, kMask24),
                            c.adapter.SetGateways({}, std::nullopt),
                            c.adapter.EnableDHCP(),
                            c.adapter.SetDNSServerSearchOrder(std::nullopt),
                            c.adapter.SetDNSDomain("corp.example"),
                            c.adapter.SetWINSServer("10.0.0.7", "")};
         },
         {94, 94, 94, 94, 94, 94},
         [](const BackendState&, const BackendState& now, const Answers&) {
             // The starting state cannot be expected here, since the adapter took its settings
             // with it; what matters is that none of the refused calls left a setting behind.
             EXPECT_TRUE(now.adapter.addresses.empty());
             EXPECT_TRUE(now.adapter.dnsDomain.isEmpty());
             EXPECT_TRUE(now.winsServers.isEmpty());
         }},
    };
}

// Names the address family, which the two-value form in the IPv4 cases leaves at its default. The
// text is not checked here, because the error cases pass malformed addresses through it.
IpAddress V6(const char* address, int prefixLength)
{
    return {address, prefixLength, std::nullopt, AddressFamily::Ipv6};
}

// The IPv6 part is replaced whole, so anything left from before fails, and the rest of the state,
// IPv4 included, must equal the start. Both sides go through InOneOrder, so the order in which a
// system lists its entries does not decide the result.
Check BecomesIpv6(const Ipv6State& ipv6)
{
    return [ipv6](const BackendState& start, const BackendState& now, const Answers&) {
        BackendState expected = start;
        expected.adapter.ipv6 = ipv6;
        EXPECT_EQ(InOneOrder(now), InOneOrder(expected));
    };
}

// A state that is valid in every part. The error cases copy it and spoil one thing, so that the
// answer can come from that fault alone.
const Ipv6State kStaticIpv6{
    Ipv6Mode::Manual, {V6("2001:db8:9::9", 64)}, {{"2001:db8:9::1", 5}}, {"2001:db8:9::53"}};

// An IPv4 address (NetworkManager keeps a link's settings only with one) and a static IPv6.
StartingState StartWithStaticIpv6(bool routerAdvertisement = false)
{
    StartingState start = StartWithAddress([](BackendState& s) { s.adapter.ipv6 = kStaticIpv6; });
    // Start has no parameter for router advertisements, so the flag is set on the finished
    // starting state.
    start.routerAdvertisement = routerAdvertisement;
    return start;
}

bool InAdvertisedPrefix(const IpAddress& address)
{
    const QString prefix = QString::fromLatin1(kAdvertisedPrefix);
    // The constant is written as network/length; this takes the part before the slash. The result
    // is used below without a test, so the constant must hold a readable IPv6 network.
    const auto network = ReadIpv6Groups(prefix.section(QLatin1Char('/'), 0, 0));
    const auto groups = ReadIpv6Groups(address.address);
    // Four groups of 16 bits are the first 64 bits, so the comparison fits an advertised prefix of
    // length 64; another length would need another number of groups. An unreadable address gives
    // false before its groups are used.
    return groups && address.prefixLength == prefix.section(QLatin1Char('/'), 1).toInt()
        && std::equal(network->begin(), network->begin() + 4, groups->begin());
}

// An address of the advertised prefix has arrived.
bool Advertised(const BackendState& s)
{
    // The emptiness test is needed because all_of is true for no elements. Every address must lie
    // in the prefix: while the static 2001:db8:9::9 is still there beside an advertised one, this
    // stays false and the wait goes on.
    const std::optional<Ipv6State>& ipv6 = s.adapter.ipv6;
    return ipv6 && !ipv6->addresses.empty()
        && std::all_of(ipv6->addresses.begin(), ipv6->addresses.end(), InAdvertisedPrefix);
}

// Each wanted state is the static one with one fault.
Answers PutEach(AdapterConfig& adapter, const std::vector<Ipv6State>& states)
{
    Answers answers;
    // The states are put one after another without a reset between them, which works because each
    // is expected to be refused and change nothing. The position of a wrong answer tells which
    // state caused it.
    for (const Ipv6State& state : states)
        answers << adapter.PutIpv6(state);
    return answers;
}

// Ten bad addresses and three bad DNS servers make the 13 answers that
// Ipv6InvalidAddressOrDnsServer70 expects; a new entry here needs that count raised.
std::vector<Ipv6State> WithBadAddresses()
{
    std::vector<Ipv6State> states;
    // Link-local, multicast, loopback, unspecified, malformed, IPv4, with a zone, empty, with a
    // leading blank, and IPv4 mapped into IPv6. The link-local one is refused as an address
    // although fe80::1 is accepted as a gateway in the first IPv6 case.
    for (const char* address : {"fe80::5", "ff02::1", "::1", "::", "2001:db8::x", "10.0.0.1",
                                "2001:db8::5%qa0", "", " 2001:db8::5", "::ffff:10.0.0.1"}) {
        Ipv6State s = kStaticIpv6;
        s.addresses.push_back(V6(address, 64));
        states.push_back(s);
    }
    for (const QString server : {"2001:db8::x", "ff02::fb", "::"}) {
        Ipv6State s = kStaticIpv6;
        s.dnsServers << server;
        states.push_back(s);
    }
    return states;
}

std::vector<Ipv6State> WithBadPrefixes()
{
    std::vector<Ipv6State> states;
    // 0 and 129 lie on either side of the lengths 1 to 128; the address itself is valid, so the
    // answer must be 66 and not 70.
    for (const int prefixLength : {0, 129, -1}) {
        Ipv6State s = kStaticIpv6;
        s.addresses.push_back(V6("2001:db8:9::10", prefixLength));
        states.push_back(s);
    }
    return states;
}

std::vector<Ipv6State> WithBadGateways()
{
    std::vector<Ipv6State> states;
    // No link-local address is in this list, because one is a valid gateway. The six entries match
    // the count in Ipv6InvalidGateway71.
    for (const char* gateway : {"ff02::2", "::", "::1", "2001:db8::x", "10.0.0.1", ""}) {
        Ipv6State s = kStaticIpv6;
        // Replaces the good gateway instead of joining it, unlike the bad addresses, which are
        // appended after a good one.
        s.gateways = {{gateway, 5}};
        states.push_back(s);
    }
    return states;
}

// Only for a backend that sets IPv6.
std::vector<ContractCase> Ipv6Cases()
{
    // The prefix lengths differ, 64 and 48, so a backend that used one length for all addresses
    // would fail.
    const Ipv6State twoAddresses{Ipv6Mode::Manual,
                                 {V6("2001:db8:1::5", 64), V6("2001:db8:2::7", 48)},
                                 {{"fe80::1", 100}},
                                 {"2001:db8::53", "2001:db8::54"}};
    return {
        {"Ipv6StaticAddressesALinkLocalGatewayWithItsMetricAndDnsServers",
         StartWithAddress(),
         [twoAddresses](Context& c) { return Answers{c.adapter.PutIpv6(twoAddresses)}; },
         {0},
         BecomesIpv6(twoAddresses)},
        {"Ipv6StaticReplacesWhatWasThereAndReachesTheSystemInNormalForm",
         StartWithStaticIpv6(),
         [](Context& c) {
             // One address stays and one is new, written so that it must be normalized:
             // 2001:DB8:1:0::5 has to read back as 2001:db8:1::5. The empty list of DNS servers
             // must also remove the earlier 2001:db8:9::53.
             return Answers{c.adapter.PutIpv6({Ipv6Mode::Manual,
                                               {V6("2001:db8:9::9", 64), V6("2001:DB8:1:0::5", 64)},
                                               {{"2001:db8:1::1", 200}},
                                               {}})};
         },
         {0},
         BecomesIpv6({Ipv6Mode::Manual,
                      {V6("2001:db8:9::9", 64), V6("2001:db8:1::5", 64)},
                      {{"2001:db8:1::1", 200}},
                      {}})},
        {"Ipv6GatewayWithoutAMetricGetsTheSystemsOwn",
         StartWithAddress(),
         [](Context& c) {
             // A metric of 0 means that none was given; the check below then wants some other
             // value without saying which, since the system chooses it.
             return Answers{c.adapter.PutIpv6(
                 {Ipv6Mode::Manual, {V6("2001:db8:1::5", 64)}, {{"2001:db8:1::1", 0}}, {}})};
         },
         {0},
         [](const BackendState&, const BackendState& now, const Answers&) {
             ASSERT_TRUE(now.adapter.ipv6);
             ASSERT_EQ(now.adapter.ipv6->gateways.size(), 1u);
             EXPECT_EQ(now.adapter.ipv6->gateways.front().address, "2001:db8:1::1");
             EXPECT_NE(now.adapter.ipv6->gateways.front().metric, 0u);
         }},
        {"Ipv6AutomaticTakesTheAdvertisedPrefixInPlaceOfTheStaticAddress",
         StartWithStaticIpv6(true),
         [](Context& c) {
             const Answers answers{c.adapter.PutIpv6({Ipv6Mode::Automatic, {}, {}, {}})};
             // The call can answer before a router advertisement has been taken up, so the act
             // waits here for the address; otherwise the check might read too early.
             EXPECT_TRUE(Advertised(c.fixture.readWhen(Advertised))) << "no address arrived";
             return answers;
         },
         {0},
         [](const BackendState& start, const BackendState& now, const Answers&) {
             ASSERT_TRUE(now.adapter.ipv6);
             EXPECT_EQ(now.adapter.ipv6->mode, Ipv6Mode::Automatic);
             EXPECT_TRUE(Advertised(now)) << testing::PrintToString(now);
             // The route's gateway and metric are the router's and the system's.
             EXPECT_FALSE(now.adapter.ipv6->gateways.empty());
             BackendState ipv4 = now;
             // Puts the starting IPv6 part into the copy, so that the comparison covers everything
             // except IPv6 and shows that IPv4 stayed as it was.
             ipv4.adapter.ipv6 = start.adapter.ipv6;
             EXPECT_EQ(ipv4, start);
         }},
        {"Ipv6OffLeavesNoIpv6",
         StartWithStaticIpv6(),
         [](Context& c) {
             return Answers{c.adapter.PutIpv6({Ipv6Mode::Off, {}, {}, {}})};
         },
         {0},
         BecomesIpv6({Ipv6Mode::Off, {}, {}, {}})},
        {"Ipv4CallsLeaveAStaticIpv6Untouched",
         [] {
             // StartWithStaticIpv6 offers no DHCP server, so this lambda, called on the spot,
             // switches one on for the lease that the act takes.
             StartingState start = StartWithStaticIpv6();
             start.dhcpServer = true;
             return start;
         }(),
         [](Context& c) {
             Answers answers{c.adapter.EnableStatic({"10.1.0.6"}, kMask24),
                             c.adapter.SetGateways({"10.1.0.1"}, QStringList{"1"}),
                             c.adapter.SetDNSServerSearchOrder(QStringList{"9.9.9.9"}),
                             c.adapter.SetDNSServerSearchOrder(std::nullopt)};
             // Appends the two answers of TakeLease to the four above, which makes the six that
             // are expected.
             return answers << TakeLease(c);
         },
         {0, 0, 0, 0, 0, 0},
         [](const BackendState& start, const BackendState& now, const Answers&) {
             Ipv6State expected = *InOneOrder(start).adapter.ipv6;
             // Without a resolver service the Linux DHCP client's own script writes resolv.conf
             // anew from each lease, the IPv6 servers' lines included: a known limit there.
             if (QLatin1String(kBackendName) == QLatin1String("linux"))
                 expected.dnsServers.clear();
             // Just the IPv6 part is compared, because the IPv4 calls and the lease have changed
             // the rest.
             EXPECT_EQ(InOneOrder(now).adapter.ipv6, expected);
         }},

        // Errors: the answer, and nothing changed.
        {"Ipv6InvalidAddressOrDnsServer70", StartWithStaticIpv6(),
         [](Context& c) { return PutEach(c.adapter, WithBadAddresses()); }, Answers(13, 70),
         Unchanged()},
        {"Ipv6InvalidPrefix66",
         StartWithStaticIpv6(),
         [](Context& c) { return PutEach(c.adapter, WithBadPrefixes()); },
         {66, 66, 66},
         Unchanged()},
        {"Ipv6InvalidGateway71", StartWithStaticIpv6(),
         [](Context& c) { return PutEach(c.adapter, WithBadGateways()); }, Answers(6, 71),
         Unchanged()},
    };
}

std::vector<ContractCase> AllCases()
{
    std::vector<ContractCase> cases = Cases();
    const std::vector<ContractCase> ipv6 = Ipv6Cases();
    cases.insert(cases.end(), ipv6.begin(), ipv6.end());
    return cases;
}

// An IPv6 state as InOneOrder keeps it, its routes' metrics left out.
std::optional<Ipv6State> WithoutMetrics(const std::optional<Ipv6State>& ipv6)
{
    // InOneOrder works on a whole state, so the IPv6 part is wrapped in an otherwise default one
    // and taken out again afterwards.
    BackendState s;
    s.adapter.ipv6 = ipv6;
    s = InOneOrder(s);
    if (s.adapter.ipv6)
        for (IpGateway& g : s.adapter.ipv6->gateways)
            g.metric = 0;
    return s.adapter.ipv6;
}

// What a fresh connection reports agrees with what the backend holds.
void ExpectReadersAgree(Platform& platform, const QString& adapterId, const BackendState& now)
{
    // Connects anew rather than using the adapter object the act worked with, so the values are
    // read afresh. If no adapter has this id, the comparisons in the loop do not run, while those
    // for the names and printers below still do.
    for (const auto& adapter : platform.adapters().Connect()) {
        if (adapter->SettingID() != adapterId)
            continue;
        const AdapterState state = adapter->ReadState();
        const AdapterState& held = now.adapter;
        EXPECT_EQ(state.addresses, held.addresses);
        // Only the gateways themselves are compared: a reader's metric is its backend's to report.
        const auto addressesOf = [](const std::vector<IpGateway>& gateways) {
            QStringList addresses;
            for (const IpGateway& g : gateways)
                addresses << g.address;
            return addresses;
        };
        EXPECT_EQ(addressesOf(state.gateways), addressesOf(held.gateways));
        // A reader may report no servers either as no value or as an empty list; here the two
        // count as equal.
        EXPECT_EQ(state.dnsServers.value_or(QStringList()),
                  held.dnsServers.value_or(QStringList()));
        EXPECT_EQ(state.dnsDomain, held.dnsDomain);
        EXPECT_EQ(state.dhcp, held.dhcp);
        EXPECT_EQ(adapter->DHCPEnabled(), held.dhcp);
        EXPECT_EQ(WithoutMetrics(state.ipv6), WithoutMetrics(held.ipv6));
    }
    // The computer name is the host name's first label cut to 15 characters: a host named
    // lab-pc.corp.example would be lab-pc.
    EXPECT_EQ(platform.identity().ComputerName(),
              now.hostName.section(QLatin1Char('.'), 0, 0).left(15));
    EXPECT_EQ(platform.identity().WorkgroupName(), now.workgroup);
    QStringList printers;
    for (const PrinterInfo& printer : platform.printers().InstalledPrinters())
        printers << printer.name;
    EXPECT_EQ(printers, now.printers);
    EXPECT_EQ(platform.printers().DefaultPrinter(), now.defaultPrinter);
}

class Contract : public testing::TestWithParam<ContractCase> { };

TEST_P(Contract, Holds)
{
    const ContractCase& c = GetParam();
    const std::unique_ptr<BackendFixture> backend = StartBackend(c.start);
    // A skip or a fatal failure inside StartBackend ends that function but not this test, so both
    // are asked for here, along with a backend that was not returned.
    if (!backend || IsSkipped() || HasFatalFailure())
        return;
    const BackendState start = backend->read();
    // Checked before the act, so that a fault in the setup is reported as such and not as a wrong
    // answer from the platform.
    ASSERT_EQ(InOneOrder(start), InOneOrder(c.start.state))
        << "the fixture did not build the starting state";

    // This list owns the adapter objects; the plain pointer below points into it, so the list must
    // live until the test ends.
    AdapterConfigList adapters = backend->platform().adapters().Connect();
    AdapterConfig* adapter = nullptr;
    for (const auto& config : adapters)
        if (config->SettingID() == backend->adapterId())
            adapter = config.get();
    ASSERT_NE(adapter, nullptr) << backend->adapterId().toStdString();

    Context context{backend->platform(), *adapter, *backend};
    const Answers answers = c.act(context);
    // The backend's own entry is used if the case has one, else the common answers. A mismatch is
    // not fatal, so the state is still checked and one run shows both.
    EXPECT_EQ(answers, c.answersOf.value(QString::fromLatin1(kBackendName), c.answers));
    const BackendState now = backend->settledRead();
    // The check gets the answers actually given, not the expected ones, which BecomesWhenDone
    // depends on.
    c.check(start, now, answers);
    ExpectReadersAgree(backend->platform(), backend->adapterId(), now);
}

// Named for the backend too, so that the cases of every backend stand side by side in CTest.
INSTANTIATE_TEST_SUITE_P(EveryBackend, Contract, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ContractCase>& info) {
                             // The backend's name goes into a GoogleTest name too, so it must keep
                             // to letters, digits and underscores; the result reads like
                             // linux_PcName.
                             return std::string(kBackendName) + '_' + info.param.name;
                         });

} // namespace
} // namespace quillon::contract
