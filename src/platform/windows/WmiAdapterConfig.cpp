#include "platform/windows/WmiAdapterConfig.h"

#include "platform/windows/IpHelperIpv6.h"
#include "platform/windows/Variant.h"
#include "platform/windows/WmiServices.h"

namespace quillon {

namespace {

const QString kClass = QString::fromWCharArray(WmiAdapterConfig::kClassName);

// Metrics come as text "1", "2", ...; the method takes uint16 numbers. A text that is no number
// is sent as 0, which the service refuses with its own code.
QList<int> Numbers(const QStringList& texts)
{
    // The result has one number per text in the same order, so each metric stays with its gateway.
    QList<int> numbers;
    for (const QString& text : texts)
        numbers.append(text.toInt());
    return numbers;
}

bool Succeeded(ResultCode code)
{
    return code == rc::Done || code == rc::DoneRestartNeeded;
}

} // namespace

WmiAdapterConfig::WmiAdapterConfig(ComPtr<IWbemServices> services,
                                   ComPtr<IWbemClassObject> instance,
                                   std::shared_ptr<Ipv6Calls> ipv6)
    : services_(std::move(services)), instance_(std::move(instance)), ipv6_(std::move(ipv6))
{
}

// Missing properties come back as VT_EMPTY, so Text() turns them into "" and List() into nullopt.
Variant WmiAdapterConfig::Property(const wchar_t* name) const
{
    Variant value;
    // A property the service does not have reads like an empty one.
    if (FAILED(instance_->Get(name, 0, value.get(), nullptr, nullptr)))
        return Variant();
    return value;
}

// An absent property and an empty string look the same here; code that must tell them apart uses
// Property() and isAbsent(), as Caption() does.
QString WmiAdapterConfig::Text(const wchar_t* name) const
{
    return Property(name).toText();
}

// WMI's booleans read "True" or "False"; anything else (absent, another case) is false.
bool WmiAdapterConfig::Flag(const wchar_t* name) const
{
    return Text(name) == QLatin1String("True");
}

std::optional<QStringList> WmiAdapterConfig::List(const wchar_t* name) const
{
    return Property(name).toTextList();
}

QString WmiAdapterConfig::SettingID() const
{
    return Text(L"SettingID");
}

QString WmiAdapterConfig::MACAddress() const
{
    // Windows reports upper-case digits; wine lower-case ones.
    return Text(L"MACAddress").toUpper();
}

QString WmiAdapterConfig::ServiceName() const
{
    return Text(L"ServiceName");
}

AdapterName WmiAdapterConfig::Name() const
{
    const std::optional<quint32> index = Property(L"Index").toUnsigned();
    const QString description = Text(L"Description");
    if (const Variant caption = Property(L"Caption"); !caption.isAbsent())
        return {index.value_or(0), description, caption.toText()};
    if (!index || description.isEmpty())
        return {0, {}, QString()};
    return {*index, description};
}

bool WmiAdapterConfig::IsServicePlaceholder() const
{
    return ServiceName() == QLatin1String("NdisIP");
}

QString WmiAdapterConfig::DNSDomain() const
{
    return Text(L"DNSDomain");
}

bool WmiAdapterConfig::IPEnabled() const
{
    return Flag(L"IPEnabled");
}

bool WmiAdapterConfig::DHCPEnabled() const
{
    return Flag(L"DHCPEnabled");
}

AdapterState WmiAdapterConfig::ReadState() const
{
    AdapterState state =
        AdapterStateOfServiceTexts({DHCPEnabled(), IPAddress(), IPSubnet(), DefaultIPGateway(),
                                    GatewayCostMetric(), DNSServerSearchOrder(), DNSDomain()});
    state.ipv6 = IpHelperIpv6(*ipv6_, SettingID()).Read();
    return state;
}

std::optional<QStringList> WmiAdapterConfig::IPAddress() const
{
    return List(L"IPAddress");
}

std::optional<QStringList> WmiAdapterConfig::IPSubnet() const
{
    return List(L"IPSubnet");
}

std::optional<QStringList> WmiAdapterConfig::DefaultIPGateway() const
{
    return List(L"DefaultIPGateway");
}

std::optional<QStringList> WmiAdapterConfig::DNSServerSearchOrder() const
{
    return List(L"DNSServerSearchOrder");
}

std::optional<QStringList> WmiAdapterConfig::GatewayCostMetric() const
{
    return List(L"GatewayCostMetric");
}

QString WmiAdapterConfig::WINSPrimaryServer() const
{
    return Text(L"WINSPrimaryServer");
}

QString WmiAdapterConfig::WINSSecondaryServer() const
{
    return Text(L"WINSSecondaryServer");
}

QString WmiAdapterConfig::ObjectPath() const
{
    // __PATH is empty for an instance that did not come with its path. The class name and the
    // Index key then name the same object, ending for example in .Index=7.
    const QString path = Text(L"__PATH");
    if (!path.isEmpty())
        return path;
    return kClass + QStringLiteral(".Index=") + Text(L"Index");
}

QString WmiAdapterConfig::StaticAddress() const
{
    if (staticAddress_)
        return *staticAddress_;
    if (DHCPEnabled())
        return {};
    // The property lists the IPv6 addresses too.
    for (const QString& address : IPAddress().value_or(QStringList()))
        if (!address.contains(u':'))
            return address;
    return {};
}

ResultCode WmiAdapterConfig::EnableStatic(const QStringList& addresses, const QStringList& masks)
{
    WmiMethodCall call(services_, kClass, QStringLiteral("EnableStatic"));
    call.Set(QStringLiteral("IPAddress"), Variant::TextArray(addresses));
    call.Set(QStringLiteral("SubnetMask"), Variant::TextArray(masks));
    const ResultCode code = call.Run(ObjectPath());
    if (Succeeded(code))
        staticAddress_ = addresses.value(0);
    return code;
}

ResultCode WmiAdapterConfig::SetGateways(const QStringList& gateways,
                                         const std::optional<QStringList>& metrics)
{
    const QStringList sent = gateways.isEmpty() ? QStringList(StaticAddress()) : gateways;
    if (sent.constFirst().isEmpty())
        return rc::Done;
    WmiMethodCall call(services_, kClass, QStringLiteral("SetGateways"));
    call.Set(QStringLiteral("DefaultIPGateway"), Variant::TextArray(sent));
    // An unassigned metrics argument and none at all both leave the parameter unset.
    if (metrics && !metrics->isEmpty())
        call.Set(QStringLiteral("GatewayCostMetric"), Variant::IntegerArray(Numbers(*metrics)));
    return call.Run(ObjectPath());
}

ResultCode WmiAdapterConfig::EnableDHCP()
{
    const ResultCode code =
        WmiMethodCall(services_, kClass, QStringLiteral("EnableDHCP")).Run(ObjectPath());
    if (Succeeded(code))
        staticAddress_ = QString();
    return code;
}

ResultCode WmiAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    // nullopt and an empty list differ: the first leaves the parameter out, the second sends an
    // array without elements.
    WmiMethodCall call(services_, kClass, QStringLiteral("SetDNSServerSearchOrder"));
    // Left unset, the adapter takes its DNS servers from DHCP again.
    if (servers)
        call.Set(QStringLiteral("DNSServerSearchOrder"), Variant::TextArray(*servers));
    return call.Run(ObjectPath());
}

ResultCode WmiAdapterConfig::SetDNSDomain(const QString& domain)
{
    WmiMethodCall call(services_, kClass, QStringLiteral("SetDNSDomain"));
    // An empty domain is sent as an empty string; the parameter is not left out.
    call.Set(QStringLiteral("DNSDomain"), Variant::Text(domain));
    return call.Run(ObjectPath());
}

ResultCode WmiAdapterConfig::SetWINSServer(const QString& primary, const QString& secondary)
{
    WmiMethodCall call(services_, kClass, QStringLiteral("SetWINSServer"));
    // Both servers are sent each time, so to change one a caller must also pass the current value
    // of the other.
    call.Set(QStringLiteral("WINSPrimaryServer"), Variant::Text(primary));
    call.Set(QStringLiteral("WINSSecondaryServer"), Variant::Text(secondary));
    return call.Run(ObjectPath());
}

ResultCode WmiAdapterConfig::PutIpv6(const Ipv6State& wanted)
{
    return IpHelperIpv6(*ipv6_, SettingID()).Put(wanted);
}

} // namespace quillon
