// An adapter's IPv6 read and put through the IP helper, call by call against Microsoft's
// documentation of each (wine has none of the calls that change IPv6, nor GetIpInterfaceEntry).
#include "RecordingIpv6Calls.h"

#include "platform/PlatformError.h"
#include "platform/windows/IpHelperIpv6.h"
#include "platform/windows/WindowsErrorText.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <netcfgx.h>

namespace quillon::test {
namespace {

IpAddress V6(const QString& address, int prefix)
{
    return {address, prefix, std::nullopt, AddressFamily::Ipv6};
}

// Chosen against the fixture's tables: 2001:db8::5 is already there, 2001:db8::7 is new,
// 2001:db8::9 is missing and so has to go. The gateway matches neither of the adapter's default
// routes, so both are replaced.
Ipv6State Manual()
{
    Ipv6State state;
    state.mode = Ipv6Mode::Manual;
    state.addresses = {V6("2001:db8::5", 64), V6("2001:db8::7", 64)};
    state.gateways = {{"2001:db8::1", 10, 0}};
    state.dnsServers = {"2001:db8::53", "2001:db8::54"};
    return state;
}

// The lists stay empty. That is what Read gives for an unbound adapter, and for Put in Automatic
// it means that nothing set by hand is to remain.
Ipv6State OfMode(Ipv6Mode mode)
{
    Ipv6State state;
    state.mode = mode;
    return state;
}

// The adapter as the recorder writes it in its log. The tests compare whole log lines, so this
// text must agree with the recorder's.
const QString kLuid = QStringLiteral("luid=7");

class IpHelperIpv6Test : public ::testing::Test {
protected:
    IpHelperIpv6Test()
    {
        // By hand: one wanted, one not. From the network: an address and its router's route
        // (of another origin than the management's).
        calls_.AddAddress("2001:db8::5", 64, IpPrefixOriginManual);
        calls_.AddAddress("2001:db8::9", 64, IpPrefixOriginManual);
        calls_.AddAddress("2001:db8:0:1::abc", 64, IpPrefixOriginRouterAdvertisement);
        // A link-local address: Read leaves it out and no Put deletes it.
        calls_.AddAddress("fe80::5eff:fe10:1", 64, IpPrefixOriginWellKnown);
        // The tables hold the rows of more than one adapter. This address and the last route below
        // belong to another one, and must be neither reported nor deleted.
        calls_.AddAddress("2001:db8::66", 64, IpPrefixOriginManual, RecordingIpv6Calls::kOtherLuid);
        calls_.AddRoute("::", 0, "fe80::1", 0, RouteProtocolOther);
        calls_.AddRoute("::", 0, "2001:db8::99", 5, RouteProtocolNetMgmt);
        // A route to the adapter's own /64, not a default route, so it is no gateway and stays
        // through each Put.
        calls_.AddRoute("2001:db8::", 64, "::", 256, RouteProtocolOther);
        calls_.AddRoute("::", 0, "2001:db8::98", 5, RouteProtocolNetMgmt,
                        RecordingIpv6Calls::kOtherLuid);
    }

    // A new IpHelperIpv6 is made for each call, so whatever carries over from one Put to the next
    // lives in calls_.
    ResultCode Put(const Ipv6State& wanted)
    {
        return IpHelperIpv6(calls_, RecordingIpv6Calls::kSettingId).Put(wanted);
    }

    // The calls a Put with acceptable values starts with: the setting's GUID is turned into a
    // LUID, then the IPv6 interface row is read to learn whether IPv6 is bound. Family 23 is
    // AF_INET6 on Windows.
    static QStringList Opening()
    {
        return {"ConvertInterfaceGuidToLuid " + RecordingIpv6Calls::kSettingId,
                "GetIpInterfaceEntry family=23 " + kLuid};
    }

    RecordingIpv6Calls calls_;
};

TEST_F(IpHelperIpv6Test, ReadsTheAdaptersGlobalAddressesDefaultRoutesAndServers)
{
    // Another machine already uses this address, so Windows does not let the adapter use it and
    // Read must leave it out.
    calls_.AddAddress("2001:db8::77", 64, IpPrefixOriginManual, RecordingIpv6Calls::kLuid,
                      IpDadStateDuplicate);
    // The two fec0 addresses are placeholders Windows lists when no IPv6 name server is set, so
    // only the first server is expected back.
    calls_.dnsServers = {"2001:db8::53", "fec0:0:0:ffff::1", "fec0:0:0:ffff::2"};
    Ipv6State expected;
    expected.mode = Ipv6Mode::Automatic;
    expected.addresses = {V6("2001:db8::5", 64), V6("2001:db8::9", 64),
                          V6("2001:db8:0:1::abc", 64)};
    // Default routes count as gateways whoever made them: the router's, with metric 0, and the one
    // set by hand, with metric 5. They come in table order.
    expected.gateways = {{"fe80::1", 0, 0}, {"2001:db8::99", 5, 0}};
    expected.dnsServers = {"2001:db8::53"};
    const IpHelperIpv6 adapter(calls_, RecordingIpv6Calls::kSettingId);
    EXPECT_EQ(adapter.Read(), expected);

    // Router discovery off is the adapter's IPv6 by hand; no IPv6 interface is IPv6 unbound.
    calls_.interfaceRow.RouterDiscoveryBehavior = RouterDiscoveryDisabled;
    // Only the mode differs from the read before. The same object is asked again, so Read has to
    // fetch the row anew each time.
    expected.mode = Ipv6Mode::Manual;
    EXPECT_EQ(adapter.Read(), expected);
    calls_.interfaceError = ERROR_NOT_FOUND;
    // The recorder's tables still hold addresses and routes here, yet an adapter without an IPv6
    // interface is reported with empty lists.
    EXPECT_EQ(adapter.Read(), OfMode(Ipv6Mode::Off));
    // What cannot be read is not reported as a state.
    calls_.interfaceError = ERROR_NOT_SUPPORTED;
    EXPECT_EQ(adapter.Read(), std::nullopt);
    // A well-formed GUID that no adapter has, then text that is no GUID at all: both give no state
    // rather than Off.
    EXPECT_EQ(IpHelperIpv6(calls_, "{00000000-0000-4000-8000-000000000001}").Read(), std::nullopt);
    EXPECT_EQ(IpHelperIpv6(calls_, "eth0").Read(), std::nullopt);
}

TEST_F(IpHelperIpv6Test, ManualPutsExactlyTheGivenAddressesRouteAndServers)
{
    // The whole log is compared, so an extra, missing or reordered call fails. 2001:db8::5 gets no
    // call because it is already there, and the address from the router advertisement is left
    // alone. Both default routes go, even the router's, since Manual means just the given gateway.
    EXPECT_EQ(Put(Manual()), rc::Done);
    EXPECT_EQ(
        calls_.log,
        (Opening()
         + QStringList{
             "SetIpInterfaceEntry family=23 " + kLuid + " routerDiscovery=0 managed=0 other=0",
             "GetUnicastIpAddressTable", "DeleteUnicastIpAddressEntry " + kLuid + " 2001:db8::9/64",
             "InitializeUnicastIpAddressEntry",
             "CreateUnicastIpAddressEntry " + kLuid + " 2001:db8::7/64 origin=manual/manual",
             "GetIpForwardTable2", "DeleteIpForwardEntry2 " + kLuid + " ::/0 via fe80::1 metric=0",
             "DeleteIpForwardEntry2 " + kLuid + " ::/0 via 2001:db8::99 metric=5",
             "InitializeIpForwardEntry",
             "CreateIpForwardEntry2 " + kLuid + " ::/0 via 2001:db8::1 metric=10 protocol=3",
             "SetInterfaceDnsSettings " + RecordingIpv6Calls::kSettingId
                 + " ipv6 nameserver=2001:db8::53,2001:db8::54"}));
}

TEST_F(IpHelperIpv6Test, AutomaticTakesAwayOnlyWhatWasPutByHand)
{
    // The row starts with discovery off, so that Automatic has something to change. Otherwise the
    // SetIpInterfaceEntry line would not be in the log.
    calls_.interfaceRow.RouterDiscoveryBehavior = RouterDiscoveryDisabled;
    calls_.interfaceRow.OtherStatefulConfigurationSupported = FALSE;
    // Origin decides what goes: both manual addresses and the NetMgmt route are deleted, while the
    // advertised address and the router's route via fe80::1 stay. The name servers are cleared by
    // writing an empty list.
    EXPECT_EQ(Put(OfMode(Ipv6Mode::Automatic)), rc::Done);
    EXPECT_EQ(
        calls_.log,
        (Opening()
         + QStringList{
             "SetIpInterfaceEntry family=23 " + kLuid + " routerDiscovery=1 managed=0 other=1",
             "GetUnicastIpAddressTable", "DeleteUnicastIpAddressEntry " + kLuid + " 2001:db8::5/64",
             "DeleteUnicastIpAddressEntry " + kLuid + " 2001:db8::9/64", "GetIpForwardTable2",
             "DeleteIpForwardEntry2 " + kLuid + " ::/0 via 2001:db8::99 metric=5",
             "SetInterfaceDnsSettings " + RecordingIpv6Calls::kSettingId + " ipv6 nameserver="}));
}

// An adapter already as wanted is not set again (the name servers, which the tables do not
// show, excepted); without SetInterfaceDnsSettings they go to the interface's registry value.
TEST_F(IpHelperIpv6Test, WhatIsAlreadyThereStaysAndOlderWindowsTakesTheRegistryValue)
{
    // These two flags already match what Manual sets (routerDiscovery=0, other=0), so no
    // SetIpInterfaceEntry is expected.
    calls_.interfaceRow.RouterDiscoveryBehavior = RouterDiscoveryDisabled;
    calls_.interfaceRow.OtherStatefulConfigurationSupported = FALSE;
    calls_.hasSetInterfaceDnsSettings = false;
    Ipv6State wanted = Manual();
    // Exactly the two manual addresses of the fixture. The advertised one is not in the list, yet
    // it brings no delete.
    wanted.addresses = {V6("2001:db8::5", 64), V6("2001:db8::9", 64)};
    // Both default routes as they stand, next hop and metric alike, so no route is deleted or
    // created.
    wanted.gateways = {{"fe80::1", 0, 0}, {"2001:db8::99", 5, 0}};
    EXPECT_EQ(Put(wanted), rc::Done);
    EXPECT_EQ(calls_.log,
              (Opening()
               + QStringList{"GetUnicastIpAddressTable", "GetIpForwardTable2",
                             "WriteIpv6NameServerValue Tcpip6\\Parameters\\Interfaces\\"
                                 + RecordingIpv6Calls::kSettingId
                                 + " NameServer=2001:db8::53,2001:db8::54"}));
}

TEST_F(IpHelperIpv6Test, RefusedValuesAndFailuresHaveTheirCodes)
{
    struct Case {
        const char* what;
        Ipv6State wanted;
        QString failingCall; // empty: refused before any call
        DWORD error;
        ResultCode code;
    };
    // Takes the valid Manual() state and spoils one value, so that a case can fail for that value
    // alone.
    const auto with = [](auto change) {
        Ipv6State state = Manual();
        change(state);
        return state;
    };
    // The first five are refused on their values: a multicast address, a prefix above 128, a
    // prefix of 0, a loopback gateway, an IPv4 server. Where a list has two entries the second is
    // the bad one, so checking only the first is not enough. Further down, the same
    // ERROR_INVALID_PARAMETER gets its code from the step that failed, and a row already gone or
    // already there counts as done.
    const Case cases[] = {
        {"bad address",
         with([](Ipv6State& s) { s.addresses[1].address = "ff02::1"; }),
         {},
         0,
         rc::InvalidIPAddress},
        {"bad prefix",
         with([](Ipv6State& s) { s.addresses[1].prefixLength = 129; }),
         {},
         0,
         rc::InvalidSubnetMask},
        {"no prefix",
         with([](Ipv6State& s) { s.addresses[1].prefixLength = 0; }),
         {},
         0,
         rc::InvalidSubnetMask},
        {"bad gateway",
         with([](Ipv6State& s) { s.gateways[0].address = "::1"; }),
         {},
         0,
         rc::InvalidGateway},
        {"bad server",
         with([](Ipv6State& s) { s.dnsServers[1] = "192.0.2.53"; }),
         {},
         0,
         rc::InvalidIPAddress},
        {"address refused", Manual(), "CreateUnicastIpAddressEntry", ERROR_INVALID_PARAMETER,
         rc::InvalidIPAddress},
        {"route refused", Manual(), "CreateIpForwardEntry2", ERROR_INVALID_PARAMETER,
         rc::InvalidGateway},
        {"server refused", Manual(), "SetInterfaceDnsSettings", ERROR_INVALID_PARAMETER,
         rc::InvalidIPAddress},
        {"no rights", Manual(), "SetIpInterfaceEntry", ERROR_ACCESS_DENIED, rc::AccessDenied},
        {"no rights to delete", Manual(), "DeleteUnicastIpAddressEntry", ERROR_ACCESS_DENIED,
         rc::AccessDenied},
        {"already gone", Manual(), "DeleteIpForwardEntry2", ERROR_NOT_FOUND, rc::Done},
        {"already there", Manual(), "CreateUnicastIpAddressEntry", ERROR_OBJECT_ALREADY_EXISTS,
         rc::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recorder for each case, because log entries and failures left from one case would
        // spoil the next.
        RecordingIpv6Calls calls;
        // Neither this address nor the route below is in Manual(), so both delete calls are sure
        // to be made and their failures can be tried.
        calls.AddAddress("2001:db8::9", 64, IpPrefixOriginManual);
        calls.AddRoute("::", 0, "fe80::1", 0, RouteProtocolOther);
        if (!c.failingCall.isEmpty())
            calls.failures[c.failingCall] = c.error;
        EXPECT_EQ(IpHelperIpv6(calls, RecordingIpv6Calls::kSettingId).Put(c.wanted), c.code);
        if (c.failingCall.isEmpty()) {
            // Not even the GUID lookup may be logged: all values are checked before the first
            // call, so a refused state leaves the adapter untouched.
            EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join('\n').toStdString();
        }
    }
}

TEST_F(IpHelperIpv6Test, AnyOtherFailureSaysWhatFailedInTheSystemsWords)
{
    // Error 31 has no result code of its own, so Put has to throw instead of returning.
    calls_.failures["CreateUnicastIpAddressEntry"] = ERROR_GEN_FAILURE;
    try {
        Put(Manual());
        FAIL() << "no failure";
    } catch (const PlatformError& error) {
        // 2001:db8::5 is already on the adapter, so the first address created, and the one named
        // in the message, is 2001:db8::7.
        const QString expected = "CreateUnicastIpAddressEntry 2001:db8::7/64 failed: 31";
        const QString text = QString::fromStdString(error.what());
        EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
        // The system's wording depends on its language, so it is fetched again here instead of
        // being spelled out.
        EXPECT_TRUE(text.endsWith(SystemMessage(ERROR_GEN_FAILURE))) << text.toStdString();
    }
    // The failing step was the last one made.
    EXPECT_EQ(calls_.log.last(),
              "CreateUnicastIpAddressEntry " + kLuid + " 2001:db8::7/64 origin=manual/manual");
}

// Off unbinds IPv6 from the adapter as its properties do; Automatic or Manual binds it again
// first, then puts the rest on the interface that comes. An adapter the IP helper does not know
// is not found.
TEST_F(IpHelperIpv6Test, OffUnbindsIpv6AndTheOthersBindItAgain)
{
    const QString unbind =
        "SetIpv6Binding ms_tcpip6 unbound from " + RecordingIpv6Calls::kSettingId;
    const QString bind = "SetIpv6Binding ms_tcpip6 bound to " + RecordingIpv6Calls::kSettingId;
    // Only the binding is changed: addresses, routes and servers are not touched one by one.
    EXPECT_EQ(Put(OfMode(Ipv6Mode::Off)), rc::Done);
    EXPECT_EQ(calls_.log, Opening() + QStringList{unbind});
    // The recorder keeps the unbinding, so a new object over it finds no IPv6 interface.
    EXPECT_EQ(IpHelperIpv6(calls_, RecordingIpv6Calls::kSettingId).Read(), OfMode(Ipv6Mode::Off));
    calls_.log.clear();
    EXPECT_EQ(Put(OfMode(Ipv6Mode::Off)), rc::Done);
    // The row lookup already shows that IPv6 is unbound, so a second Off ends there with nothing
    // to do.
    EXPECT_EQ(calls_.log, Opening());

    calls_.log.clear();
    EXPECT_EQ(Put(Manual()), rc::Done);
    // Five entries: the two opening calls, the binding, the row read a second time, and its
    // change. The second read is needed because there was no interface row before the binding.
    EXPECT_EQ(calls_.log.mid(0, 5),
              (Opening()
               + QStringList{bind, "GetIpInterfaceEntry family=23 " + kLuid,
                             "SetIpInterfaceEntry family=23 " + kLuid
                                 + " routerDiscovery=0 managed=0 other=0"}));
    EXPECT_TRUE(calls_.log.contains("CreateUnicastIpAddressEntry " + kLuid
                                    + " 2001:db8::7/64 origin=manual/manual"));

    // A binding a restart completes says so, as the rest of the change is made.
    calls_.interfaceError = ERROR_NOT_FOUND;
    // NETCFG_S_REBOOT is a success code, so the change goes on and only the result tells of the
    // restart. The interface was marked missing above, as Put would otherwise not bind at all.
    calls_.bindingResult = NETCFG_S_REBOOT;
    EXPECT_EQ(Put(Manual()), rc::DoneRestartNeeded);
    // The interface is there again, so that Off has a binding to remove.
    calls_.interfaceError = NO_ERROR;
    EXPECT_EQ(Put(OfMode(Ipv6Mode::Off)), rc::DoneRestartNeeded);

    // Refused: IPv6 stays bound.
    calls_.interfaceError = NO_ERROR;
    calls_.bindingResult = E_ACCESSDENIED;
    EXPECT_EQ(Put(OfMode(Ipv6Mode::Off)), rc::AccessDenied);
    // S_FALSE passes the SUCCEEDED macro, yet here it must end as an error. Testing the result
    // with that macro alone would report an unbinding that was not done.
    calls_.bindingResult = S_FALSE;
    EXPECT_THROW(Put(OfMode(Ipv6Mode::Off)), PlatformError);
    // A failed HRESULT is shown in hexadecimal, unlike the decimal Win32 error in the test above.
    calls_.bindingResult = NETCFG_E_NO_WRITE_LOCK;
    try {
        Put(OfMode(Ipv6Mode::Off));
        // ADD_FAILURE does not leave the test as FAIL would, so the checks below still run.
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith("Unbinding ms_tcpip6 from " + RecordingIpv6Calls::kSettingId
                                    + " failed: 0x8004A024"))
            << error.what();
    }

    // Not the same as a missing interface: Put must not try to bind here. bindingResult still
    // holds a failure, so an attempt would not end in NotSupported.
    calls_.interfaceError = ERROR_NOT_SUPPORTED;
    EXPECT_EQ(Put(Manual()), rc::NotSupported);
    calls_.log.clear();
    EXPECT_EQ(IpHelperIpv6(calls_, "{00000000-0000-4000-8000-000000000001}").Put(Manual()),
              rc::NotFound);
    // Only the GUID lookup was made: without a LUID there is no interface to read or change.
    EXPECT_EQ(calls_.log.size(), 1);
}

} // namespace
} // namespace quillon::test
