#pragma once

#include "platform/windows/Ipv6Calls.h"

#include <QMap>

namespace quillon::test {

// The IP helper's IPv6 calls as a machine with one adapter answers them, every call logged with
// the arguments that matter, one line a call, e.g.
//   "CreateUnicastIpAddressEntry luid=7 2001:db8::5/64 origin=manual/manual".
// What Microsoft documents a call to refuse (a row Initialize* did not start, a prefix beyond
// 128, a next hop of another family) it answers with ERROR_INVALID_PARAMETER; a failure
// scripted for a call's name is answered instead of doing it.
class RecordingIpv6Calls : public Ipv6Calls {
public:
    static constexpr ULONG64 kLuid = 7;
    static constexpr ULONG64 kOtherLuid = 9;
    // The adapter's identifier, which ConvertInterfaceGuidToLuid knows as kLuid.
    static const QString kSettingId;

    RecordingIpv6Calls();

    void AddAddress(const QString& address, int prefix, NL_PREFIX_ORIGIN origin,
                    ULONG64 luid = kLuid, NL_DAD_STATE dad = IpDadStatePreferred);
    void AddRoute(const QString& destination, int prefix, const QString& nextHop, ULONG metric,
                  NL_ROUTE_PROTOCOL protocol, ULONG64 luid = kLuid);

    DWORD ConvertInterfaceGuidToLuid(const GUID& guid, NET_LUID& luid) override;
    DWORD GetUnicastIpAddressTable(std::vector<MIB_UNICASTIPADDRESS_ROW>& rows) override;
    DWORD GetIpForwardTable2(std::vector<MIB_IPFORWARD_ROW2>& rows) override;
    DWORD GetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) override;
    DWORD Ipv6DnsServers(const QString& settingId, QStringList& servers) override;
    void InitializeUnicastIpAddressEntry(MIB_UNICASTIPADDRESS_ROW& row) override;
    DWORD CreateUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) override;
    DWORD DeleteUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) override;
    void InitializeIpForwardEntry(MIB_IPFORWARD_ROW2& row) override;
    DWORD CreateIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) override;
    DWORD DeleteIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) override;
    DWORD SetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) override;
    DWORD SetInterfaceIpv6NameServers(const GUID& guid, const QString& servers) override;
    // As the system does once it is applied (S_OK, or NETCFG_S_REBOOT): the IPv6 interface
    // comes or goes.
    HRESULT SetIpv6Binding(const GUID& guid, bool bound) override;
    DWORD WriteIpv6NameServerValue(const QString& settingId, const QString& servers) override;

    QStringList log;
    // The IPv6 interface: its row as GetIpInterfaceEntry gives it, or the error it answers
    // (ERROR_NOT_FOUND: IPv6 not bound to the adapter).
    MIB_IPINTERFACE_ROW interfaceRow{};
    DWORD interfaceError = NO_ERROR;
    QStringList dnsServers;
    // false: a Windows before 10 2004, without SetInterfaceDnsSettings.
    bool hasSetInterfaceDnsSettings = true;
    QMap<QString, DWORD> failures;
    // What INetCfg's Apply answers for a binding.
    HRESULT bindingResult = S_OK;

private:
    DWORD Outcome(const QString& call, const QString& line);

    std::vector<MIB_UNICASTIPADDRESS_ROW> addresses_;
    std::vector<MIB_IPFORWARD_ROW2> routes_;
};

// "2001:db8::5" from the row's address.
QString AddressText(const SOCKADDR_INET& address);

} // namespace quillon::test
