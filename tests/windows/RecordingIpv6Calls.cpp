#include "RecordingIpv6Calls.h"

#include "validation/Ipv6Text.h"

#include <QUuid>

#include <netcfgx.h>

namespace quillon::test {

namespace {

// What InitializeUnicastIpAddressEntry documents for the prefix length: an illegal value.
constexpr UINT8 kUninitializedPrefix = 0xff;
constexpr ULONG kInfinite = 0xffffffff;

SOCKADDR_INET SocketAddress(const QString& text)
{
    SOCKADDR_INET address{};
    address.Ipv6.sin6_family = AF_INET6;
    const Ipv6Groups groups = ReadIpv6Groups(text).value();
    for (std::size_t n = 0; n < groups.size(); ++n) {
        address.Ipv6.sin6_addr.s6_addr[2 * n] = static_cast<UCHAR>(groups[n] >> 8);
        address.Ipv6.sin6_addr.s6_addr[2 * n + 1] = static_cast<UCHAR>(groups[n] & 0xff);
    }
    return address;
}

QString OriginName(int origin)
{
    switch (origin) {
    case IpPrefixOriginManual:
        return QStringLiteral("manual");
    case IpPrefixOriginUnchanged:
        return QStringLiteral("unchanged");
    default:
        return QString::number(origin);
    }
}

QString Luid(const NET_LUID& luid)
{
    return QStringLiteral("luid=") + QString::number(luid.Value);
}

QString RouteText(const MIB_IPFORWARD_ROW2& row)
{
    return Luid(row.InterfaceLuid) + u' ' + AddressText(row.DestinationPrefix.Prefix) + u'/'
        + QString::number(row.DestinationPrefix.PrefixLength) + QStringLiteral(" via ")
        + AddressText(row.NextHop) + QStringLiteral(" metric=") + QString::number(row.Metric);
}

} // namespace

const QString RecordingIpv6Calls::kSettingId =
    QStringLiteral("{6a1c0042-0000-4000-8000-000000000007}");

QString AddressText(const SOCKADDR_INET& address)
{
    if (address.si_family != AF_INET6)
        return QStringLiteral("family=") + QString::number(address.si_family);
    Ipv6Groups groups{};
    for (std::size_t n = 0; n < groups.size(); ++n)
        groups[n] = static_cast<std::uint16_t>(address.Ipv6.sin6_addr.s6_addr[2 * n] << 8
                                               | address.Ipv6.sin6_addr.s6_addr[2 * n + 1]);
    return CompressedIpv6(groups);
}

RecordingIpv6Calls::RecordingIpv6Calls()
{
    interfaceRow.Family = AF_INET6;
    interfaceRow.InterfaceLuid.Value = kLuid;
    interfaceRow.RouterDiscoveryBehavior = RouterDiscoveryEnabled;
    interfaceRow.OtherStatefulConfigurationSupported = TRUE;
}

void RecordingIpv6Calls::AddAddress(const QString& address, int prefix, NL_PREFIX_ORIGIN origin,
                                    ULONG64 luid, NL_DAD_STATE dad)
{
    MIB_UNICASTIPADDRESS_ROW row{};
    row.Address = SocketAddress(address);
    row.InterfaceLuid.Value = luid;
    row.OnLinkPrefixLength = static_cast<UINT8>(prefix);
    row.PrefixOrigin = origin;
    row.SuffixOrigin = origin == IpPrefixOriginManual ? IpSuffixOriginManual : IpSuffixOriginRandom;
    row.DadState = dad;
    addresses_.push_back(row);
}

void RecordingIpv6Calls::AddRoute(const QString& destination, int prefix, const QString& nextHop,
                                  ULONG metric, NL_ROUTE_PROTOCOL protocol, ULONG64 luid)
{
    MIB_IPFORWARD_ROW2 row{};
    row.InterfaceLuid.Value = luid;
    row.DestinationPrefix.Prefix = SocketAddress(destination);
    row.DestinationPrefix.PrefixLength = static_cast<UINT8>(prefix);
    row.NextHop = SocketAddress(nextHop);
    row.Metric = metric;
    row.Protocol = protocol;
    routes_.push_back(row);
}

DWORD RecordingIpv6Calls::Outcome(const QString& call, const QString& line)
{
    log << (line.isEmpty() ? call : call + u' ' + line);
    return failures.value(call, NO_ERROR);
}

DWORD RecordingIpv6Calls::ConvertInterfaceGuidToLuid(const GUID& guid, NET_LUID& luid)
{
    const QString id = QUuid(guid).toString(QUuid::WithBraces);
    if (const DWORD error = Outcome(QStringLiteral("ConvertInterfaceGuidToLuid"), id))
        return error;
    if (id != kSettingId)
        return ERROR_INVALID_PARAMETER;
    luid.Value = kLuid;
    return NO_ERROR;
}

DWORD RecordingIpv6Calls::GetUnicastIpAddressTable(std::vector<MIB_UNICASTIPADDRESS_ROW>& rows)
{
    if (const DWORD error = Outcome(QStringLiteral("GetUnicastIpAddressTable"), {}))
        return error;
    rows = addresses_;
    return rows.empty() ? ERROR_NOT_FOUND : NO_ERROR;
}

DWORD RecordingIpv6Calls::GetIpForwardTable2(std::vector<MIB_IPFORWARD_ROW2>& rows)
{
    if (const DWORD error = Outcome(QStringLiteral("GetIpForwardTable2"), {}))
        return error;
    rows = routes_;
    return rows.empty() ? ERROR_NOT_FOUND : NO_ERROR;
}

DWORD RecordingIpv6Calls::GetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row)
{
    if (const DWORD error =
            Outcome(QStringLiteral("GetIpInterfaceEntry"),
                    QStringLiteral("family=%1 ").arg(row.Family) + Luid(row.InterfaceLuid)))
        return error;
    if (row.Family != AF_INET6 || row.InterfaceLuid.Value != kLuid)
        return ERROR_INVALID_PARAMETER;
    if (interfaceError != NO_ERROR)
        return interfaceError;
    row = interfaceRow;
    return NO_ERROR;
}

DWORD RecordingIpv6Calls::Ipv6DnsServers(const QString& settingId, QStringList& servers)
{
    if (const DWORD error = Outcome(QStringLiteral("Ipv6DnsServers"), settingId))
        return error;
    servers = dnsServers;
    return NO_ERROR;
}

void RecordingIpv6Calls::InitializeUnicastIpAddressEntry(MIB_UNICASTIPADDRESS_ROW& row)
{
    log << QStringLiteral("InitializeUnicastIpAddressEntry");
    row = {};
    row.PrefixOrigin = IpPrefixOriginUnchanged;
    row.SuffixOrigin = IpSuffixOriginUnchanged;
    row.OnLinkPrefixLength = kUninitializedPrefix;
    row.ValidLifetime = kInfinite;
    row.PreferredLifetime = kInfinite;
}

DWORD RecordingIpv6Calls::CreateUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row)
{
    const QString line = Luid(row.InterfaceLuid) + u' ' + AddressText(row.Address) + u'/'
        + QString::number(row.OnLinkPrefixLength) + QStringLiteral(" origin=")
        + OriginName(row.PrefixOrigin) + u'/' + OriginName(row.SuffixOrigin);
    if (const DWORD error = Outcome(QStringLiteral("CreateUnicastIpAddressEntry"), line))
        return error;
    const bool prefixUnchanged = row.PrefixOrigin == IpPrefixOriginUnchanged;
    const bool suffixUnchanged = row.SuffixOrigin == IpSuffixOriginUnchanged;
    if (row.Address.si_family != AF_INET6 || row.InterfaceLuid.Value == 0
        || row.OnLinkPrefixLength > 128 || row.ValidLifetime < row.PreferredLifetime
        || prefixUnchanged != suffixUnchanged)
        return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}

DWORD RecordingIpv6Calls::DeleteUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row)
{
    return Outcome(QStringLiteral("DeleteUnicastIpAddressEntry"),
                   Luid(row.InterfaceLuid) + u' ' + AddressText(row.Address) + u'/'
                       + QString::number(row.OnLinkPrefixLength));
}

void RecordingIpv6Calls::InitializeIpForwardEntry(MIB_IPFORWARD_ROW2& row)
{
    log << QStringLiteral("InitializeIpForwardEntry");
    row = {};
    row.ValidLifetime = kInfinite;
    row.PreferredLifetime = kInfinite;
}

DWORD RecordingIpv6Calls::CreateIpForwardEntry2(const MIB_IPFORWARD_ROW2& row)
{
    if (const DWORD error =
            Outcome(QStringLiteral("CreateIpForwardEntry2"),
                    RouteText(row) + QStringLiteral(" protocol=") + QString::number(row.Protocol)))
        return error;
    if (row.InterfaceLuid.Value == 0 || row.DestinationPrefix.Prefix.si_family != AF_INET6
        || row.NextHop.si_family != AF_INET6 || row.DestinationPrefix.PrefixLength > 128
        || row.ValidLifetime < row.PreferredLifetime)
        return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}

DWORD RecordingIpv6Calls::DeleteIpForwardEntry2(const MIB_IPFORWARD_ROW2& row)
{
    return Outcome(QStringLiteral("DeleteIpForwardEntry2"), RouteText(row));
}

DWORD RecordingIpv6Calls::SetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row)
{
    return Outcome(QStringLiteral("SetIpInterfaceEntry"),
                   QStringLiteral("family=%1 ").arg(row.Family) + Luid(row.InterfaceLuid)
                       + QStringLiteral(" routerDiscovery=%1 managed=%2 other=%3")
                             .arg(row.RouterDiscoveryBehavior)
                             .arg(row.ManagedAddressConfigurationSupported)
                             .arg(row.OtherStatefulConfigurationSupported));
}

DWORD RecordingIpv6Calls::SetInterfaceIpv6NameServers(const GUID& guid, const QString& servers)
{
    if (!hasSetInterfaceDnsSettings)
        return ERROR_PROC_NOT_FOUND;
    return Outcome(QStringLiteral("SetInterfaceDnsSettings"),
                   QUuid(guid).toString(QUuid::WithBraces) + QStringLiteral(" ipv6 nameserver=")
                       + servers);
}

HRESULT RecordingIpv6Calls::SetIpv6Binding(const GUID& guid, bool bound)
{
    log << QStringLiteral("SetIpv6Binding ms_tcpip6 %1 %2")
               .arg(bound ? QStringLiteral("bound to") : QStringLiteral("unbound from"),
                    QUuid(guid).toString(QUuid::WithBraces));
    if (bindingResult == S_OK || bindingResult == NETCFG_S_REBOOT)
        interfaceError = bound ? NO_ERROR : ERROR_NOT_FOUND;
    return bindingResult;
}

DWORD RecordingIpv6Calls::WriteIpv6NameServerValue(const QString& settingId, const QString& servers)
{
    return Outcome(QStringLiteral("WriteIpv6NameServerValue"),
                   QStringLiteral("Tcpip6\\Parameters\\Interfaces\\") + settingId
                       + QStringLiteral(" NameServer=") + servers);
}

} // namespace quillon::test
