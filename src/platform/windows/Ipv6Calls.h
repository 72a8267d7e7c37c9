#pragma once

#include <QString>
#include <QStringList>

// In this order: the IP helper's table functions are declared only after ws2ipdef.h.
#include <winsock2.h>
#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <netioapi.h>

#include <memory>
#include <vector>

namespace quillon {

// The system calls an adapter's IPv6 is read and set with, one for one as Microsoft documents
// them (the tables copied out of the system's memory), so that a test can stand in for the
// system where wine lacks them. Each answers the system's error number, NO_ERROR when done.
class Ipv6Calls {
public:
    virtual ~Ipv6Calls() = default;

    virtual DWORD ConvertInterfaceGuidToLuid(const GUID& guid, NET_LUID& luid) = 0;
    // The IPv6 entries of the machine's tables.
    virtual DWORD GetUnicastIpAddressTable(std::vector<MIB_UNICASTIPADDRESS_ROW>& rows) = 0;
    virtual DWORD GetIpForwardTable2(std::vector<MIB_IPFORWARD_ROW2>& rows) = 0;
    virtual DWORD GetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) = 0;
    // The adapter's IPv6 DNS servers as GetAdaptersAddresses reports them, in search order.
    virtual DWORD Ipv6DnsServers(const QString& settingId, QStringList& servers) = 0;

    virtual void InitializeUnicastIpAddressEntry(MIB_UNICASTIPADDRESS_ROW& row) = 0;
    virtual DWORD CreateUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) = 0;
    virtual DWORD DeleteUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) = 0;
    virtual void InitializeIpForwardEntry(MIB_IPFORWARD_ROW2& row) = 0;
    virtual DWORD CreateIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) = 0;
    virtual DWORD DeleteIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) = 0;
    virtual DWORD SetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) = 0;
    // SetInterfaceDnsSettings for the IPv6 name servers (comma-separated, "" for those the
    // network gives); ERROR_PROC_NOT_FOUND where the system has no such function (before
    // Windows 10 2004).
    virtual DWORD SetInterfaceIpv6NameServers(const GUID& guid, const QString& servers) = 0;
    // SetIpv6Binding (INetCfg): IPv6 bound to the adapter or unbound from it.
    virtual HRESULT SetIpv6Binding(const GUID& guid, bool bound) = 0;
    // The interface's NameServer value under Tcpip6\Parameters\Interfaces, which the DNS client
    // reads where SetInterfaceDnsSettings is missing.
    virtual DWORD WriteIpv6NameServerValue(const QString& settingId, const QString& servers) = 0;
};

// The calls as the system makes them.
std::shared_ptr<Ipv6Calls> SystemIpv6Calls();

} // namespace quillon
