/*
 * Reads and changes the IPv6 settings of one adapter through Ipv6Calls. The setting identifier is
 * turned into a LUID, which picks the adapter's rows out of tables that cover the whole system.
 * Put checks the wanted values, binds or unbinds IPv6 where needed, then sets router discovery,
 * addresses, gateways and DNS servers in that order, stopping at the first code other than Done.
 * Addresses and gateways are changed by difference: what is already there stays, what is no longer
 * wanted goes, the rest is created. Expected refusals come back as a ResultCode, other errors are
 * thrown as PlatformError.
 */
#include "platform/windows/IpHelperIpv6.h"

#include "platform/PlatformError.h"
#include "platform/windows/WindowsErrorText.h"
#include "validation/Ipv6Text.h"

#include <QUuid>

#include <netcfgx.h>

#include <algorithm>

namespace quillon {

namespace {

// Text that is not a GUID gives the null QUuid, and so no result.
std::optional<GUID> GuidOf(const QString& settingId)
{
    const QUuid uuid(settingId);
    if (uuid.isNull())
        return std::nullopt;
    return static_cast<GUID>(uuid);
}

bool SameLuid(const NET_LUID& a, const NET_LUID& b)
{
    return a.Value == b.Value;
}

QString TextOf(const IN6_ADDR& address)
{
    Ipv6Groups groups{};
    // The address is in network order: bytes 0x20 and 0x01 make the group 0x2001.
    for (std::size_t n = 0; n < groups.size(); ++n)
        groups[n] =
            static_cast<std::uint16_t>(address.s6_addr[2 * n] << 8 | address.s6_addr[2 * n + 1]);
    return CompressedIpv6(groups);
}

IN6_ADDR AddressOf(const QString& text)
{
    IN6_ADDR address{};
    // Text that cannot be read becomes the address ::, so callers have to check it first; Put does
    // so with CheckValues.
    const Ipv6Groups groups = ReadIpv6Groups(text).value_or(Ipv6Groups{});
    for (std::size_t n = 0; n < groups.size(); ++n) {
        address.s6_addr[2 * n] = static_cast<UCHAR>(groups[n] >> 8);
        address.s6_addr[2 * n + 1] = static_cast<UCHAR>(groups[n] & 0xff);
    }
    return address;
}

SOCKADDR_INET SocketAddressOf(const QString& text)
{
    SOCKADDR_INET address{};
    address.Ipv6.sin6_family = AF_INET6;
    address.Ipv6.sin6_addr = AddressOf(text);
    return address;
}

// fe80::/10: the adapter's own link-local address, which no profile sets.
bool IsLinkLocal(const IN6_ADDR& address)
{
    // The prefix is 10 bits long, so of the second byte only the top two count: 0x80 to 0xbf
    // match, 0xc0 does not.
    return address.s6_addr[0] == 0xfe && (address.s6_addr[1] & 0xc0) == 0x80;
}

// An address still being checked for duplicates, or a deprecated one, counts as on the adapter;
// one found to be a duplicate does not.
bool IsOnAdapter(const MIB_UNICASTIPADDRESS_ROW& row)
{
    return row.DadState != IpDadStateInvalid && row.DadState != IpDadStateDuplicate;
}

bool IsDefaultRoute(const MIB_IPFORWARD_ROW2& row)
{
    // A prefix length of 0 matches any destination, which makes ::/0 the default route.
    return row.DestinationPrefix.PrefixLength == 0
        && row.DestinationPrefix.Prefix.si_family == AF_INET6;
}

// The three site-local servers Windows lists for an adapter that has no IPv6 DNS server.
bool IsWellKnownPlaceholder(const QString& server)
{
    return server == QLatin1String("fec0:0:0:ffff::1")
        || server == QLatin1String("fec0:0:0:ffff::2")
        || server == QLatin1String("fec0:0:0:ffff::3");
}

// Puts the message together as call, subject, error number and the system's text, leaving out a
// subject or a system text that is empty.
QString Failure(const char* call, const QString& what, DWORD error)
{
    const QString text = SystemMessage(error);
    return QString::fromLatin1(call) + (what.isEmpty() ? QString() : u' ' + what)
        + QStringLiteral(" failed: ") + QString::number(error)
        + (text.isEmpty() ? QString() : u' ' + text);
}

// Our code for what the system answered. `refused` is the code for ERROR_INVALID_PARAMETER,
// which the call answers for a value it does not take; no code stands for the rest, which
// throws with the system's words.
ResultCode Checked(DWORD error, const char* call, const QString& what,
                   std::optional<ResultCode> refused = std::nullopt)
{
    if (error == NO_ERROR)
        return rc::Done;
    // Missing rights are an answer for the caller, not an exception.
    if (error == ERROR_ACCESS_DENIED)
        return rc::AccessDenied;
    if (error == ERROR_INVALID_PARAMETER && refused)
        return *refused;
    throw PlatformError(Failure(call, what, error).toStdString());
}

// As Checked, where `already` (the entry was gone or there already) counts as done.
ResultCode Made(DWORD error, DWORD already, const char* call, const QString& what,
                std::optional<ResultCode> refused = std::nullopt)
{
    // For a deletion `already` is ERROR_NOT_FOUND, for a creation ERROR_OBJECT_ALREADY_EXISTS: the
    // wanted state holds either way, even if someone else brought it about between reading the
    // table and this call.
    return error == already ? rc::Done : Checked(error, call, what, refused);
}

// The values the IP helper would refuse, with the code it stands for.
ResultCode CheckValues(const Ipv6State& wanted)
{
    // The first value that fails decides the code, with addresses before gateways before DNS
    // servers. Empty lists pass.
    for (const IpAddress& address : wanted.addresses) {
        if (!UsableIpv6Address(address.address))
            return rc::InvalidIPAddress;
        if (address.prefixLength < 1 || address.prefixLength > 128)
            return rc::InvalidSubnetMask;
    }
    for (const IpGateway& gateway : wanted.gateways)
        if (!UsableIpv6Address(gateway.address))
            return rc::InvalidGateway;
    const bool serversUsable =
        std::all_of(wanted.dnsServers.begin(), wanted.dnsServers.end(),
                    [](const QString& server) { return UsableIpv6Address(server).has_value(); });
    // An unusable DNS server shares the code of an unusable address.
    return serversUsable ? rc::Done : rc::InvalidIPAddress;
}

QString Describe(const IpAddress& address)
{
    return address.address + u'/' + QString::number(address.prefixLength);
}

} // namespace

IpHelperIpv6::IpHelperIpv6(Ipv6Calls& calls, QString settingId)
    : calls_(calls), settingId_(std::move(settingId))
{
}

// No result stands both for an identifier that is not a GUID and for an adapter the system does
// not know. Once this has succeeded, GuidOf gives a value for the same identifier, which
// PutBinding and PutDnsServers rely on when they dereference it.
std::optional<NET_LUID> IpHelperIpv6::Luid() const
{
    const std::optional<GUID> guid = GuidOf(settingId_);
    NET_LUID luid{};
    if (!guid || calls_.ConvertInterfaceGuidToLuid(*guid, luid) != NO_ERROR)
        return std::nullopt;
    return luid;
}

DWORD IpHelperIpv6::InterfaceEntry(const NET_LUID& luid, MIB_IPINTERFACE_ROW& row) const
{
    // Cleared first, because the family and the LUID are the keys the entry is looked up by and
    // nothing of an earlier use may remain.
    row = {};
    row.Family = AF_INET6;
    row.InterfaceLuid = luid;
    return calls_.GetIpInterfaceEntry(row);
}

std::optional<Ipv6State> IpHelperIpv6::Read() const
{
    const std::optional<NET_LUID> luid = Luid();
    if (!luid)
        return std::nullopt;
    MIB_IPINTERFACE_ROW row;
    const DWORD entry = InterfaceEntry(*luid, row);
    Ipv6State state;
    // An adapter with IPv6 unbound has no IPv6 interface.
    if (entry == ERROR_NOT_FOUND) {
        state.mode = Ipv6Mode::Off;
        return state;
    }
    std::vector<MIB_UNICASTIPADDRESS_ROW> addresses;
    std::vector<MIB_IPFORWARD_ROW2> routes;
    QStringList servers;
    // The tables answer ERROR_NOT_FOUND when they have no entries.
    const auto read = [](DWORD error) { return error == NO_ERROR || error == ERROR_NOT_FOUND; };
    // If one of the queries fails there is no result at all, so a caller does not take a partly
    // read state for the adapter's settings.
    if (entry != NO_ERROR || !read(calls_.GetUnicastIpAddressTable(addresses))
        || !read(calls_.GetIpForwardTable2(routes))
        || calls_.Ipv6DnsServers(settingId_, servers) != NO_ERROR)
        return std::nullopt;
    // Router discovery decides the mode, as PutRouterDiscovery writes it. A behaviour other than
    // disabled, such as one left to DHCP, reads as Automatic.
    state.mode = row.RouterDiscoveryBehavior == RouterDiscoveryDisabled ? Ipv6Mode::Manual
                                                                        : Ipv6Mode::Automatic;
    for (const MIB_UNICASTIPADDRESS_ROW& address : addresses) {
        const IN6_ADDR& ip = address.Address.Ipv6.sin6_addr;
        // The table holds the addresses of every adapter, hence the comparison by LUID.
        if (SameLuid(address.InterfaceLuid, *luid) && IsOnAdapter(address) && !IsLinkLocal(ip))
            state.addresses.push_back(
                {TextOf(ip), address.OnLinkPrefixLength, std::nullopt, AddressFamily::Ipv6});
    }
    // The route's protocol is kept with the gateway; it tells a route put by hand from one learnt
    // from a router.
    for (const MIB_IPFORWARD_ROW2& route : routes)
        if (SameLuid(route.InterfaceLuid, *luid) && IsDefaultRoute(route))
            state.gateways.push_back({TextOf(route.NextHop.Ipv6.sin6_addr), route.Metric,
                                      static_cast<int>(route.Protocol)});
    // Without this an adapter with no DNS server would seem to have three.
    servers.removeIf(IsWellKnownPlaceholder);
    state.dnsServers = servers;
    return state;
}

ResultCode IpHelperIpv6::Put(const Ipv6State& wanted)
{
    // Comes before the first change, so unusable values leave the adapter as it was. The lists are
    // not checked in the other modes, which do not use them.
    if (wanted.mode == Ipv6Mode::Manual)
        if (const ResultCode code = CheckValues(wanted); code != rc::Done)
            return code;
    const std::optional<NET_LUID> luid = Luid();
    if (!luid)
        return rc::NotFound;
    MIB_IPINTERFACE_ROW row;
    const DWORD entry = InterfaceEntry(*luid, row);
    if (entry == ERROR_NOT_SUPPORTED)
        return rc::NotSupported;
    // An adapter with IPv6 unbound has no IPv6 interface.
    const bool unbound = entry == ERROR_NOT_FOUND;
    // Missing rights are returned here; another error is thrown by Checked. After this the row is
    // filled in, unless IPv6 is unbound.
    if (!unbound)
        if (const ResultCode code = Checked(entry, "GetIpInterfaceEntry", settingId_);
            code != rc::Done)
            return code;
    // Off changes the binding alone and leaves addresses, routes and servers untouched.
    if (wanted.mode == Ipv6Mode::Off)
        return unbound ? rc::Done : PutBinding(false);
    // Kept until the end, so that a restart the binding asked for is still reported when the later
    // steps succeed.
    ResultCode binding = rc::Done;
    if (unbound) {
        binding = PutBinding(true);
        // Also fills the row, which PutRouterDiscovery needs. If the interface appears only after
        // a restart, this returns DoneRestartNeeded and the remaining settings are not written.
        if (const ResultCode code = BoundInterface(*luid, row, binding); code != rc::Done)
            return code;
    }
    // A step runs only when the one before it answered Done. Steps already taken are not undone.
    ResultCode code = PutRouterDiscovery(row, wanted.mode);
    if (code == rc::Done)
        code = PutAddresses(*luid, wanted);
    if (code == rc::Done)
        code = PutGateways(*luid, wanted);
    if (code == rc::Done)
        code = PutDnsServers(wanted);
    // For an adapter that was bound just now this can be DoneRestartNeeded; otherwise it is Done
    // or the code of the step that stopped.
    return code == rc::Done ? binding : code;
}

ResultCode IpHelperIpv6::PutBinding(bool bound)
{
    const HRESULT result = calls_.SetIpv6Binding(*GuidOf(settingId_), bound);
    // Compared with S_OK itself, because S_FALSE and NETCFG_S_REBOOT are success codes too and
    // SUCCEEDED would not tell them apart.
    if (result == S_OK)
        return rc::Done;
    if (result == NETCFG_S_REBOOT)
        return rc::DoneRestartNeeded;
    if (result == E_ACCESSDENIED)
        return rc::AccessDenied;
    const QString what = bound ? QStringLiteral("Binding ms_tcpip6 to ") + settingId_
                               : QStringLiteral("Unbinding ms_tcpip6 from ") + settingId_;
    // S_FALSE: the lock was not granted in time.
    if (result == S_FALSE)
        throw PlatformError(
            (what + QStringLiteral(" failed: another program holds the network configuration"))
                .toStdString());
    throw PlatformError(ComFailure(what, result).toStdString());
}

ResultCode IpHelperIpv6::BoundInterface(const NET_LUID& luid, MIB_IPINTERFACE_ROW& row,
                                        ResultCode binding) const
{
    // A refused binding goes straight back to Put; waiting for an interface would be pointless.
    if (binding != rc::Done && binding != rc::DoneRestartNeeded)
        return binding;
    // The system makes the interface a moment after the binding.
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMilliseconds = 250;
    DWORD entry = InterfaceEntry(luid, row);
    // The first look is taken above without a pause, so 20 attempts make 19 pauses of 250 ms, at
    // most about 4.75 s. Another answer than ERROR_NOT_FOUND ends the waiting at once.
    for (int attempt = 1; attempt < kAttempts && entry == ERROR_NOT_FOUND; ++attempt) {
        Sleep(kPauseMilliseconds);
        entry = InterfaceEntry(luid, row);
    }
    if (entry == ERROR_NOT_FOUND)
        // Until the restart there is nothing to put the addresses on.
        return binding == rc::DoneRestartNeeded ? binding : rc::IPNotEnabled;
    // Done when the row was read. AccessDenied is returned, and another error is thrown.
    return Checked(entry, "GetIpInterfaceEntry", settingId_);
}

ResultCode IpHelperIpv6::PutRouterDiscovery(MIB_IPINTERFACE_ROW& row, Ipv6Mode mode)
{
    // By hand: no router advertisement and no DHCPv6. Automatic: router discovery, and DHCPv6
    // for the other settings as Windows starts with; whether addresses come by DHCPv6 too is
    // the advertisement's managed flag, left to the network.
    const bool manual = mode == Ipv6Mode::Manual;
    const NL_ROUTER_DISCOVERY_BEHAVIOR behavior =
        manual ? RouterDiscoveryDisabled : RouterDiscoveryEnabled;
    // In automatic mode this is the row's own value, so the managed flag is neither changed nor a
    // reason to write.
    const BOOLEAN managed = manual ? FALSE : row.ManagedAddressConfigurationSupported;
    const BOOLEAN other = manual ? FALSE : TRUE;
    // Nothing is written when the three settings already match.
    if (row.RouterDiscoveryBehavior == behavior
        && row.ManagedAddressConfigurationSupported == managed
        && row.OtherStatefulConfigurationSupported == other)
        return rc::Done;
    // The row was filled by GetIpInterfaceEntry, so the interface's other settings go back with
    // the values they had.
    row.RouterDiscoveryBehavior = behavior;
    row.ManagedAddressConfigurationSupported = managed;
    row.OtherStatefulConfigurationSupported = other;
    return Checked(calls_.SetIpInterfaceEntry(row), "SetIpInterfaceEntry", settingId_);
}

// With A and B wanted and B and C present, B stays, C is deleted and A is created. An address that
// stays is never taken away in between, so connections over it are not cut.
ResultCode IpHelperIpv6::PutAddresses(const NET_LUID& luid, const Ipv6State& wanted)
{
    std::vector<MIB_UNICASTIPADDRESS_ROW> rows;
    if (const DWORD error = calls_.GetUnicastIpAddressTable(rows);
        error != NO_ERROR && error != ERROR_NOT_FOUND)
        return Checked(error, "GetUnicastIpAddressTable", settingId_);
    // Starts as the whole wanted list and shrinks with each address found. In automatic mode it is
    // empty, so the addresses put by hand are all removed.
    std::vector<IpAddress> missing =
        wanted.mode == Ipv6Mode::Manual ? wanted.addresses : std::vector<IpAddress>();
    for (const MIB_UNICASTIPADDRESS_ROW& row : rows) {
        // Addresses of another origin, such as those from a router advertisement or DHCPv6 and the
        // link-local one, are not touched.
        if (!SameLuid(row.InterfaceLuid, luid) || row.PrefixOrigin != IpPrefixOriginManual)
            continue;
        const IpAddress present{TextOf(row.Address.Ipv6.sin6_addr), row.OnLinkPrefixLength,
                                std::nullopt, AddressFamily::Ipv6};
        const auto kept = std::find(missing.begin(), missing.end(), present);
        if (kept != missing.end()) {
            // What is left after the loop is what has to be created.
            missing.erase(kept);
            continue;
        }
        // The row from the table is handed back as it is, so it names exactly the entry that was
        // found.
        if (const ResultCode code = Made(calls_.DeleteUnicastIpAddressEntry(row), ERROR_NOT_FOUND,
                                         "DeleteUnicastIpAddressEntry", Describe(present));
            code != rc::Done)
            return code;
    }
    for (const IpAddress& address : missing) {
        MIB_UNICASTIPADDRESS_ROW row;
        // Fills the row with the system's defaults, so it has to come before the fields set below.
        calls_.InitializeUnicastIpAddressEntry(row);
        row.InterfaceLuid = luid;
        row.Address = SocketAddressOf(address.address);
        row.OnLinkPrefixLength = static_cast<UINT8>(address.prefixLength);
        // Put by hand, as the adapter's properties do, so that a later profile finds it again.
        row.PrefixOrigin = IpPrefixOriginManual;
        row.SuffixOrigin = IpSuffixOriginManual;
        // An address listed twice is created once; the second call finds it there and counts as
        // done. A value the system does not take comes back as InvalidIPAddress.
        if (const ResultCode code =
                Made(calls_.CreateUnicastIpAddressEntry(row), ERROR_OBJECT_ALREADY_EXISTS,
                     "CreateUnicastIpAddressEntry", Describe(address), rc::InvalidIPAddress);
            code != rc::Done)
            return code;
    }
    return rc::Done;
}

// Works by difference as PutAddresses does, but on the adapter's default routes. Routes to other
// destinations are left alone.
ResultCode IpHelperIpv6::PutGateways(const NET_LUID& luid, const Ipv6State& wanted)
{
    std::vector<MIB_IPFORWARD_ROW2> rows;
    if (const DWORD error = calls_.GetIpForwardTable2(rows);
        error != NO_ERROR && error != ERROR_NOT_FOUND)
        return Checked(error, "GetIpForwardTable2", settingId_);
    const bool manual = wanted.mode == Ipv6Mode::Manual;
    // Empty in automatic mode, so no route counts as kept there and the protocol decides which
    // ones go.
    std::vector<IpGateway> missing = manual ? wanted.gateways : std::vector<IpGateway>();
    for (const MIB_IPFORWARD_ROW2& row : rows) {
        if (!SameLuid(row.InterfaceLuid, luid) || !IsDefaultRoute(row))
            continue;
        // The metric is part of what is compared with the wanted gateways, as it is what Metric is
        // set to below.
        const IpGateway present{TextOf(row.NextHop.Ipv6.sin6_addr), row.Metric, 0};
        const auto kept = std::find(missing.begin(), missing.end(), present);
        if (kept != missing.end()) {
            missing.erase(kept);
            continue;
        }
        // Automatic keeps the routers' own routes and takes away only those put by hand.
        if (!manual && row.Protocol != RouteProtocolNetMgmt)
            continue;
        // By hand, a default route that is not wanted goes whatever its protocol, including one
        // learnt from a router.
        if (const ResultCode code = Made(calls_.DeleteIpForwardEntry2(row), ERROR_NOT_FOUND,
                                         "DeleteIpForwardEntry2", present.address);
            code != rc::Done)
            return code;
    }
    for (const IpGateway& gateway : missing) {
        MIB_IPFORWARD_ROW2 row;
        // Sets the defaults and has to come before the fields below.
        calls_.InitializeIpForwardEntry(row);
        row.InterfaceLuid = luid;
        // Family and length 0 make the destination ::/0, which is what IsDefaultRoute looks for
        // the next time.
        row.DestinationPrefix.Prefix.si_family = AF_INET6;
        row.DestinationPrefix.PrefixLength = 0;
        row.NextHop = SocketAddressOf(gateway.address);
        row.Metric = gateway.metric;
        // Marks the route as put by hand; the automatic mode later recognises it by this and
        // removes it.
        row.Protocol = RouteProtocolNetMgmt;
        // A next hop the system does not take comes back as InvalidGateway, and a route that is
        // there already counts as done.
        if (const ResultCode code =
                Made(calls_.CreateIpForwardEntry2(row), ERROR_OBJECT_ALREADY_EXISTS,
                     "CreateIpForwardEntry2", gateway.address, rc::InvalidGateway);
            code != rc::Done)
            return code;
    }
    return rc::Done;
}

ResultCode IpHelperIpv6::PutDnsServers(const Ipv6State& wanted)
{
    // An empty list gives the adapter the servers the network announces again.
    const QString servers =
        wanted.mode == Ipv6Mode::Manual ? wanted.dnsServers.join(u',') : QString();
    // Two servers go over as one text, such as "2001:db8::1,2001:db8::2". The identifier is known
    // to be a GUID here, because Put has already found the LUID for it.
    const DWORD error = calls_.SetInterfaceIpv6NameServers(*GuidOf(settingId_), servers);
    // Where the system lacks the function, the same text is written to the registry value instead.
    // No refusal code is given there, so ERROR_INVALID_PARAMETER is thrown and not returned.
    if (error == ERROR_PROC_NOT_FOUND)
        return Checked(calls_.WriteIpv6NameServerValue(settingId_, servers),
                       "RegSetValueExW NameServer", settingId_);
    return Checked(error, "SetInterfaceDnsSettings", servers, rc::InvalidIPAddress);
}

} // namespace quillon
