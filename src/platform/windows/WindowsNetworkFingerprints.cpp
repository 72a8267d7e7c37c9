#include "platform/windows/WindowsNetworkFingerprints.h"

#include "platform/windows/IpHelperAdapters.h"

#include <QStringList>

#include <winsock2.h>
#include <ws2ipdef.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <objbase.h>
#include <wlanapi.h>

namespace quillon {

namespace {

QString MacText(const unsigned char* bytes, ULONG length)
{
    QStringList pairs;
    for (ULONG i = 0; i < length; ++i)
        pairs << QStringLiteral("%1")
                     .arg(static_cast<unsigned>(bytes[i]), 2, 16, QLatin1Char('0'))
                     .toUpper();
    return pairs.join(QLatin1Char(':'));
}

QString AddressText(const SOCKADDR* address)
{
    wchar_t text[INET6_ADDRSTRLEN] = {};
    if (!address)
        return {};
    const void* raw = address->sa_family == AF_INET
        ? static_cast<const void*>(&reinterpret_cast<const SOCKADDR_IN*>(address)->sin_addr)
        : static_cast<const void*>(&reinterpret_cast<const SOCKADDR_IN6*>(address)->sin6_addr);
    if (!InetNtopW(address->sa_family, raw, text, INET6_ADDRSTRLEN))
        return {};
    return QString::fromWCharArray(text);
}

bool SameAddress(const SOCKADDR_INET& entry, const SOCKADDR* address)
{
    if (entry.si_family != address->sa_family)
        return false;
    if (entry.si_family == AF_INET)
        return entry.Ipv4.sin_addr.s_addr
            == reinterpret_cast<const SOCKADDR_IN*>(address)->sin_addr.s_addr;
    return memcmp(&entry.Ipv6.sin6_addr, &reinterpret_cast<const SOCKADDR_IN6*>(address)->sin6_addr,
                  sizeof entry.Ipv6.sin6_addr)
        == 0;
}

bool Known(const MIB_IPNET_ROW2& row)
{
    return row.PhysicalAddressLength > 0 && row.State != NlnsUnreachable
        && row.State != NlnsIncomplete;
}

// The neighbour's MAC address from the table, or asked for (an ARP request or a neighbour
// solicitation) when the table has none.
QString NeighbourMac(const NET_LUID& luid, const SOCKADDR* address)
{
    MIB_IPNET_TABLE2* table = nullptr;
    if (GetIpNetTable2(address->sa_family, &table) == NO_ERROR) {
        for (ULONG i = 0; i < table->NumEntries; ++i) {
            const MIB_IPNET_ROW2& row = table->Table[i];
            if (row.InterfaceLuid.Value == luid.Value && SameAddress(row.Address, address)
                && Known(row)) {
                const QString mac = MacText(row.PhysicalAddress, row.PhysicalAddressLength);
                FreeMibTable(table);
                return mac;
            }
        }
        FreeMibTable(table);
    }
    MIB_IPNET_ROW2 row{};
    row.InterfaceLuid = luid;
    if (address->sa_family == AF_INET)
        row.Address.Ipv4 = *reinterpret_cast<const SOCKADDR_IN*>(address);
    else
        row.Address.Ipv6 = *reinterpret_cast<const SOCKADDR_IN6*>(address);
    if (ResolveIpNetEntry2(&row, nullptr) != NO_ERROR || !Known(row))
        return {};
    return MacText(row.PhysicalAddress, row.PhysicalAddressLength);
}

void ReadWirelessConnection(const QString& settingId, NetworkFingerprint& fingerprint)
{
    GUID adapter{};
    if (IIDFromString(reinterpret_cast<LPCOLESTR>(settingId.utf16()), &adapter) != S_OK)
        return;
    DWORD version = 0;
    HANDLE client = nullptr;
    // No WLAN service (a wired machine, a server): nothing wireless to tell.
    if (WlanOpenHandle(2, nullptr, &version, &client) != ERROR_SUCCESS)
        return;
    DWORD size = 0;
    WLAN_CONNECTION_ATTRIBUTES* connection = nullptr;
    if (WlanQueryInterface(client, &adapter, wlan_intf_opcode_current_connection, nullptr, &size,
                           reinterpret_cast<PVOID*>(&connection), nullptr)
            == ERROR_SUCCESS
        && connection) {
        if (connection->isState == wlan_interface_state_connected) {
            const DOT11_SSID& ssid = connection->wlanAssociationAttributes.dot11Ssid;
            fingerprint.ssid = QString::fromUtf8(reinterpret_cast<const char*>(ssid.ucSSID),
                                                 static_cast<qsizetype>(ssid.uSSIDLength));
            fingerprint.bssid = MacText(connection->wlanAssociationAttributes.dot11Bssid, 6);
        }
        WlanFreeMemory(connection);
    }
    WlanCloseHandle(client, nullptr);
}

} // namespace

NetworkFingerprint WindowsNetworkFingerprints::ReadFingerprint(const QString& settingId)
{
    NetworkFingerprint fingerprint;
    constexpr ULONG kFlags = GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_UNICAST
        | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    const IpHelperAdapterList adapters(kFlags);
    const IP_ADAPTER_ADDRESSES* adapter = adapters.find(settingId);
    if (!adapter)
        return fingerprint;
    for (auto* gateway = adapter->FirstGatewayAddress; gateway; gateway = gateway->Next) {
        const SOCKADDR* address = gateway->Address.lpSockaddr;
        if (!address)
            continue;
        if (address->sa_family == AF_INET && fingerprint.gateway.isEmpty()) {
            fingerprint.gateway = AddressText(address);
            fingerprint.gatewayMac = NeighbourMac(adapter->Luid, address);
        } else if (address->sa_family == AF_INET6 && fingerprint.router6.isEmpty()) {
            fingerprint.router6 = AddressText(address);
            fingerprint.router6Mac = NeighbourMac(adapter->Luid, address);
        }
    }
    if (adapter->Dhcpv4Enabled && adapter->Dhcpv4Server.lpSockaddr) {
        fingerprint.dhcpServer = AddressText(adapter->Dhcpv4Server.lpSockaddr);
        if (adapter->DnsSuffix)
            fingerprint.dhcpDomain = QString::fromWCharArray(adapter->DnsSuffix);
    }
    ReadWirelessConnection(settingId, fingerprint);
    return fingerprint;
}

} // namespace quillon
