#include "platform/windows/Ipv6Calls.h"

#include "platform/windows/IpHelperAdapters.h"
#include "platform/windows/NetCfgIpv6Binding.h"

#include <ws2tcpip.h>

#include <string>

namespace quillon {

namespace {

// DNS_INTERFACE_SETTINGS as netioapi.h of Windows 10 2004 declares it; the compiler's headers
// predate it.
struct DnsInterfaceSettings {
    ULONG Version;
    ULONG64 Flags;
    PWSTR Domain;
    PWSTR NameServer;
    PWSTR SearchList;
    ULONG RegistrationEnabled;
    ULONG RegisterAdapterName;
    ULONG EnableLLMNR;
    ULONG QueryAdapterName;
    PWSTR ProfileNameServer;
};
constexpr ULONG kDnsInterfaceSettingsVersion1 = 1;
constexpr ULONG64 kDnsSettingIpv6 = 0x0001;
constexpr ULONG64 kDnsSettingNameServer = 0x0002;
using SetInterfaceDnsSettingsFunction = DWORD(WINAPI*)(GUID, const DnsInterfaceSettings*);

// Wine exports GetIpInterfaceEntry and the calls that change IPv6 as stubs that end the process.
bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

template<typename Row, typename Table> std::vector<Row> RowsOf(const Table* table)
{
    return table ? std::vector<Row>(table->Table, table->Table + table->NumEntries)
                 : std::vector<Row>();
}

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

class SystemCalls : public Ipv6Calls {
public:
    DWORD ConvertInterfaceGuidToLuid(const GUID& guid, NET_LUID& luid) override
    {
        return ::ConvertInterfaceGuidToLuid(&guid, &luid);
    }

    DWORD GetUnicastIpAddressTable(std::vector<MIB_UNICASTIPADDRESS_ROW>& rows) override
    {
        PMIB_UNICASTIPADDRESS_TABLE table = nullptr;
        const DWORD result = ::GetUnicastIpAddressTable(AF_INET6, &table);
        if (result == NO_ERROR)
            rows = RowsOf<MIB_UNICASTIPADDRESS_ROW>(table);
        if (table)
            FreeMibTable(table);
        return result;
    }

    DWORD GetIpForwardTable2(std::vector<MIB_IPFORWARD_ROW2>& rows) override
    {
        PMIB_IPFORWARD_TABLE2 table = nullptr;
        const DWORD result = ::GetIpForwardTable2(AF_INET6, &table);
        if (result == NO_ERROR)
            rows = RowsOf<MIB_IPFORWARD_ROW2>(table);
        if (table)
            FreeMibTable(table);
        return result;
    }

    DWORD GetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) override
    {
        // Every change starts from this entry, so none is made where it is missing.
        if (RunsUnderWine())
            return ERROR_NOT_SUPPORTED;
        return ::GetIpInterfaceEntry(&row);
    }

    DWORD Ipv6DnsServers(const QString& settingId, QStringList& servers) override
    {
        constexpr ULONG kFlags =
            GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
        const IpHelperAdapterList adapters(kFlags);
        const IP_ADAPTER_ADDRESSES* adapter = adapters.find(settingId);
        if (!adapter)
            return ERROR_NOT_FOUND;
        servers.clear();
        for (auto* server = adapter->FirstDnsServerAddress; server; server = server->Next) {
            const SOCKADDR* address = server->Address.lpSockaddr;
            if (!address || address->sa_family != AF_INET6)
                continue;
            wchar_t text[INET6_ADDRSTRLEN] = {};
            const auto* ipv6 = reinterpret_cast<const SOCKADDR_IN6*>(address);
            if (InetNtopW(AF_INET6, &ipv6->sin6_addr, text, INET6_ADDRSTRLEN))
                servers << QString::fromWCharArray(text);
        }
        return NO_ERROR;
    }

    void InitializeUnicastIpAddressEntry(MIB_UNICASTIPADDRESS_ROW& row) override
    {
        ::InitializeUnicastIpAddressEntry(&row);
    }

    DWORD CreateUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) override
    {
        return ::CreateUnicastIpAddressEntry(&row);
    }

    DWORD DeleteUnicastIpAddressEntry(const MIB_UNICASTIPADDRESS_ROW& row) override
    {
        return ::DeleteUnicastIpAddressEntry(&row);
    }

    void InitializeIpForwardEntry(MIB_IPFORWARD_ROW2& row) override
    {
        ::InitializeIpForwardEntry(&row);
    }

    DWORD CreateIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) override
    {
        return ::CreateIpForwardEntry2(&row);
    }

    DWORD DeleteIpForwardEntry2(const MIB_IPFORWARD_ROW2& row) override
    {
        return ::DeleteIpForwardEntry2(&row);
    }

    DWORD SetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) override
    {
        return ::SetIpInterfaceEntry(&row);
    }

    DWORD SetInterfaceIpv6NameServers(const GUID& guid, const QString& servers) override
    {
        // Windows 10 2004 and later only: looked up, so that the program still starts before.
        const HMODULE library = GetModuleHandleW(L"iphlpapi.dll");
        const auto set = library
            ? reinterpret_cast<SetInterfaceDnsSettingsFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "SetInterfaceDnsSettings")))
            : nullptr;
        if (!set)
            return ERROR_PROC_NOT_FOUND;
        std::wstring nameServers = Wide(servers);
        DnsInterfaceSettings settings = {};
        settings.Version = kDnsInterfaceSettingsVersion1;
        settings.Flags = kDnsSettingIpv6 | kDnsSettingNameServer;
        settings.NameServer = nameServers.data();
        return set(guid, &settings);
    }

    HRESULT SetIpv6Binding(const GUID& guid, bool bound) override
    {
        return quillon::SetIpv6Binding(guid, bound);
    }

    DWORD WriteIpv6NameServerValue(const QString& settingId, const QString& servers) override
    {
        const std::wstring path =
            Wide(QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\Tcpip6\\Parameters\\"
                                "Interfaces\\")
                 + settingId);
        HKEY key = nullptr;
        const LSTATUS opened =
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key);
        if (opened != ERROR_SUCCESS)
            return static_cast<DWORD>(opened);
        const std::wstring value = Wide(servers);
        const LSTATUS written = RegSetValueExW(
            key, L"NameServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return static_cast<DWORD>(written);
    }
};

} // namespace

std::shared_ptr<Ipv6Calls> SystemIpv6Calls()
{
    return std::make_shared<SystemCalls>();
}

} // namespace quillon
