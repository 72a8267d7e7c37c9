#pragma once

#include "platform/AdapterConfig.h"
#include "platform/windows/ComPtr.h"
#include "platform/windows/Ipv6Calls.h"

#include <wbemidl.h>

namespace quillon {

class Variant;

// One instance of Win32_NetworkAdapterConfiguration. Properties are read from the instance as
// it was enumerated; methods are WMI method calls on its path with the documented parameters.
class WmiAdapterConfig : public AdapterConfig {
public:
    static constexpr const wchar_t* kClassName = L"Win32_NetworkAdapterConfiguration";

    // IPv6 is not the service's: it is read and set through the IP helper's calls.
    WmiAdapterConfig(ComPtr<IWbemServices> services, ComPtr<IWbemClassObject> instance,
                     std::shared_ptr<Ipv6Calls> ipv6 = SystemIpv6Calls());

    QString SettingID() const override;
    QString MACAddress() const override;
    QString ServiceName() const override;
    // Index and Description, and the service's Caption where it reports one (wine's WMI does
    // not); without an index or a description the adapter has an empty caption.
    AdapterName Name() const override;
    // The NdisIP service's placeholder adapter.
    bool IsServicePlaceholder() const override;
    bool IPEnabled() const override;
    bool DHCPEnabled() const override;
    QString WINSPrimaryServer() const override;
    QString WINSSecondaryServer() const override;
    // From the properties below, as the service reports them, and IPv6 from the IP helper.
    AdapterState ReadState() const override;

    // The instance's properties in the service's own texts; a list is nullopt when it is null
    // or absent.
    QString DNSDomain() const;
    std::optional<QStringList> IPAddress() const;
    std::optional<QStringList> IPSubnet() const;
    std::optional<QStringList> DefaultIPGateway() const;
    std::optional<QStringList> DNSServerSearchOrder() const;
    // The metric of each default gateway, in DefaultIPGateway's order.
    std::optional<QStringList> GatewayCostMetric() const;

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    // An empty list clears the gateways as Microsoft documents it: the gateway set to the
    // address given to EnableStatic. In DHCP mode, where the method is refused, nothing is
    // called: there are no static gateways to clear, and the lease brings its own.
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;
    // Through the IP helper (IpHelperIpv6::Put).
    ResultCode PutIpv6(const Ipv6State& wanted) override;

    // The object path the methods are called on: __PATH, or the class's key Index.
    QString ObjectPath() const;

private:
    // The adapter's first static IPv4 address; "" in DHCP mode.
    QString StaticAddress() const;
    Variant Property(const wchar_t* name) const;
    QString Text(const wchar_t* name) const;
    bool Flag(const wchar_t* name) const;
    std::optional<QStringList> List(const wchar_t* name) const;

    ComPtr<IWbemServices> services_;
    ComPtr<IWbemClassObject> instance_;
    std::shared_ptr<Ipv6Calls> ipv6_;
    // What this object's own calls made of the adapter since it was read: its first static
    // address, or "" for DHCP. nullopt until one of them succeeds.
    std::optional<QString> staticAddress_;
};

} // namespace quillon
