// The adapter configuration's changing calls, step by step, against the documented signatures
// of Win32_NetworkAdapterConfiguration's methods (wine's WMI has none of them).
#include "RecordingWbem.h"

#include "platform/PlatformError.h"
#include "platform/windows/WmiAdapterConfig.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon::test {
namespace {

// The object path that the fixture gives the fake as `__PATH`. Exec() builds its expected entries
// from the same constant, so the tests check that a method runs on the object that was read.
const QString kPath =
    QStringLiteral("\\\\HOST\\ROOT\\CIMV2:Win32_NetworkAdapterConfiguration.Index=7");

// Runs the real WmiAdapterConfig over a fake services object and a fake adapter object that write
// to one shared log. Tests compare the whole log with an expected list, so an extra, missing or
// reordered step fails, not just a wrong value.
class WmiMethodCallsTest : public ::testing::Test {
protected:
    WmiMethodCallsTest()
    {
        instance_ = new FakeWbemObject(log_);
        instance_->SetProperty(QStringLiteral("__PATH"), Variant::Text(kPath));
        instance_->SetProperty(QStringLiteral("Index"), Integer(7));
        services_ = new RecordingWbemServices(log_);
        // The ComPtrs take over the references that came with new, so from here adapter_ keeps
        // both fakes alive.
        adapter_ = std::make_unique<WmiAdapterConfig>(ComPtr<IWbemServices>(services_),
                                                      ComPtr<IWbemClassObject>(instance_));
    }

    // The adapter as it was read: in DHCP mode, or static with this address.
    void AdapterReadAs(bool dhcp, const QString& address = QString())
    {
        // An empty address leaves IPAddress as an earlier call set it; only DHCPEnabled is always
        // replaced.
        Variant flag;
        flag.get()->vt = VT_BOOL;
        flag.get()->boolVal = dhcp ? VARIANT_TRUE : VARIANT_FALSE;
        instance_->SetProperty(QStringLiteral("DHCPEnabled"), flag);
        // The wanted address sits between an IPv6 entry and a second IPv4 one, so code that took
        // the first or the last entry would be caught.
        if (!address.isEmpty())
            instance_->SetProperty(QStringLiteral("IPAddress"),
                                   Variant::TextArray({"fe80::1", address, "192.0.2.99"}));
    }

    static Variant Integer(int value)
    {
        Variant variant;
        variant.get()->vt = VT_I4;
        variant.get()->lVal = value;
        return variant;
    }

    // The steps every call starts with: the class definition, the method's signature.
    static QStringList Opening(const QString& method, bool hasParameters = true)
    {
        // Opening("EnableDHCP", false) gives two steps; with parameters a third follows, since the
        // values are put on a spawned instance.
        QStringList steps = {QStringLiteral("GetObject Win32_NetworkAdapterConfiguration"),
                             QStringLiteral("GetMethod ") + method};
        if (hasParameters)
            steps.append(QStringLiteral("SpawnInstance ") + method);
        return steps;
    }

    static QString Exec(const QString& method)
    {
        return QStringLiteral("ExecMethod ") + kPath + u' ' + method;
    }

    // Initialised before the constructor body runs, which hands it to both fakes.
    CallLog log_ = std::make_shared<QStringList>();
    // Not owning: this pointer and services_ are valid only while an adapter holds the fakes.
    FakeWbemObject* instance_ = nullptr;
    RecordingWbemServices* services_ = nullptr;
    std::unique_ptr<WmiAdapterConfig> adapter_;
};

TEST_F(WmiMethodCallsTest, EnableStaticSendsAddressesAndMasksAsStringArrays)
{
    EXPECT_EQ(
        adapter_->EnableStatic({"192.0.2.10", "198.51.100.7"}, {"255.255.255.0", "255.255.0.0"}),
        0u);
    EXPECT_EQ(*log_,
              (Opening("EnableStatic")
               + QStringList{"Put IPAddress VT_ARRAY|VT_BSTR 192.0.2.10,198.51.100.7",
                             "Put SubnetMask VT_ARRAY|VT_BSTR 255.255.255.0,255.255.0.0",
                             Exec("EnableStatic")}));
}

TEST_F(WmiMethodCallsTest, SetGatewaysSendsMetricsAsUint16ArrayInVtI4)
{
    // Metrics go in as strings and are expected as numbers. WMI carries uint16 values in VT_I4, so
    // an array of VT_UI2 would not match.
    EXPECT_EQ(adapter_->SetGateways({"192.0.2.1", "192.0.2.2"}, QStringList{"1", "2"}), 0u);
    EXPECT_EQ(*log_,
              (Opening("SetGateways")
               + QStringList{"Put DefaultIPGateway VT_ARRAY|VT_BSTR 192.0.2.1,192.0.2.2",
                             "Put GatewayCostMetric VT_ARRAY|VT_I4 1,2", Exec("SetGateways")}));
}

// Microsoft: SetGateways works only in static mode, and gateways are cleared by setting the
// gateway to the address used in EnableStatic. The calls in the order an activation makes them.
TEST_F(WmiMethodCallsTest, GatewaysAreClearedAsDocumentedAndNeverInDhcpMode)
{
    // No GatewayCostMetric step belongs here: clearing puts the gateway alone.
    const QStringList clearWith192 = Opening("SetGateways")
        + QStringList{"Put DefaultIPGateway VT_ARRAY|VT_BSTR 192.0.2.10", Exec("SetGateways")};
    const QStringList enableDhcp =
        Opening("EnableDHCP", false) + QStringList{Exec("EnableDHCP") + " (no parameters)"};
    const QStringList enableStatic = Opening("EnableStatic")
        + QStringList{"Put IPAddress VT_ARRAY|VT_BSTR 192.0.2.10",
                      "Put SubnetMask VT_ARRAY|VT_BSTR 255.255.255.0", Exec("EnableStatic")};
    // The first fields describe the adapter as read, before any call; expected is the complete log
    // that the calls must leave.
    struct Case {
        const char* name;
        bool dhcp;
        QString address;
        std::function<void(WmiAdapterConfig&)> calls;
        QStringList expected;
    };
    const Case cases[] = {
        {"static profile without gateways",
         true,
         {},
         [](WmiAdapterConfig& a) {
             a.EnableStatic({"192.0.2.10"}, {"255.255.255.0"});
             a.SetGateways({}, std::nullopt);
         },
         enableStatic + clearWith192},
        {"automatic profile on a static adapter", false, "192.0.2.10",
         [](WmiAdapterConfig& a) {
             // Gateways go first, while the adapter is still static; the address now comes from
             // the IPAddress list that was read.
             a.SetGateways({}, std::nullopt);
             a.EnableDHCP();
         },
         clearWith192 + enableDhcp},
        {"automatic profile on an adapter in DHCP mode",
         true,
         {},
         [](WmiAdapterConfig& a) {
             // Nothing may be logged for this call, though the object still carries the previous
             // case's IPAddress: the DHCP mode alone must stop it.
             a.SetGateways({}, QStringList());
             a.EnableDHCP();
         },
         enableDhcp},
        {"clearing once DHCP is on, as a restore may", false, "192.0.2.10",
         [](WmiAdapterConfig& a) {
             // The object was read as static, so the skipped clearing shows that EnableDHCP
             // changes the remembered mode.
             a.EnableDHCP();
             a.SetGateways({}, std::nullopt);
         },
         enableDhcp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdapterReadAs(c.dhcp, c.address);
        // A new object, as each activation reads the adapter anew; it holds references of its
        // own.
        services_->AddRef();
        instance_->AddRef();
        // The assignment destroys the previous adapter, which releases its references. Without the
        // two AddRef calls the fakes would be gone while the new adapter still points at them.
        adapter_ = std::make_unique<WmiAdapterConfig>(ComPtr<IWbemServices>(services_),
                                                      ComPtr<IWbemClassObject>(instance_));
        // Without this, a case would also be compared with the steps of the cases before it.
        log_->clear();
        c.calls(*adapter_);
        EXPECT_EQ(*log_, c.expected);
    }
}

TEST_F(WmiMethodCallsTest, EnableDhcpHasNoParameters)
{
    EXPECT_EQ(adapter_->EnableDHCP(), 0u);
    EXPECT_EQ(
        *log_,
        (Opening("EnableDHCP", false) + QStringList{Exec("EnableDHCP") + " (no parameters)"}));
}

TEST_F(WmiMethodCallsTest, DnsServersGivenOrLeftUnsetForAutomatic)
{
    EXPECT_EQ(adapter_->SetDNSServerSearchOrder(QStringList({"192.0.2.53", "192.0.2.54"})), 0u);
    EXPECT_EQ(*log_,
              (Opening("SetDNSServerSearchOrder")
               + QStringList{"Put DNSServerSearchOrder VT_ARRAY|VT_BSTR 192.0.2.53,192.0.2.54",
                             Exec("SetDNSServerSearchOrder")}));
    log_->clear();
    // With no value the parameter instance is still spawned, but nothing is put on it, so
    // DNSServerSearchOrder stays unset.
    EXPECT_EQ(adapter_->SetDNSServerSearchOrder(std::nullopt), 0u);
    EXPECT_EQ(*log_,
              (Opening("SetDNSServerSearchOrder") + QStringList{Exec("SetDNSServerSearchOrder")}));
}

TEST_F(WmiMethodCallsTest, DnsDomainAndWinsServersAreStrings)
{
    // An empty string is a value here: it is put as an empty VT_BSTR, hence the expected entry
    // ending in a space, and not left out as an absent server list is.
    EXPECT_EQ(adapter_->SetDNSDomain(""), 0u);
    EXPECT_EQ(adapter_->SetWINSServer("192.0.2.137", ""), 0u);
    EXPECT_EQ(*log_,
              (Opening("SetDNSDomain") + QStringList{"Put DNSDomain VT_BSTR ", Exec("SetDNSDomain")}
               + Opening("SetWINSServer")
               + QStringList{"Put WINSPrimaryServer VT_BSTR 192.0.2.137",
                             "Put WINSSecondaryServer VT_BSTR ", Exec("SetWINSServer")}));
}

TEST_F(WmiMethodCallsTest, ReturnValueIsTheResultCode)
{
    // The last code is 0x80041001, above the signed 32-bit range. Even that comes back as a plain
    // result and does not throw, unlike a failed ExecMethod.
    for (quint32 code : {1u, 66u, 81u, 91u, 2147749889u}) {
        services_->ScriptReturnValue(code);
        EXPECT_EQ(adapter_->EnableStatic({"192.0.2.10"}, {"255.255.255.0"}), code);
    }
}

TEST_F(WmiMethodCallsTest, AFailedCallIsAnErrorNamingTheMethod)
{
    // What wine answers: the method does not exist.
    services_->ScriptFailure(static_cast<HRESULT>(WBEM_E_NOT_FOUND));
    try {
        adapter_->SetDNSDomain("example.org");
        // Reached only if nothing was thrown; without it the test would pass when the failure is
        // swallowed.
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("Win32_NetworkAdapterConfiguration.SetDNSDomain"),
                  std::string::npos)
            << error.what();
        // The hexadecimal form of WBEM_E_NOT_FOUND, the failure scripted above.
        EXPECT_NE(std::string(error.what()).find("0x80041002"), std::string::npos) << error.what();
    }
}

TEST_F(WmiMethodCallsTest, WithoutPathTheKeyIndexNamesTheObject)
{
    auto* instance = new FakeWbemObject(log_);
    // `__PATH` is left unset, so the path has to be built from the class name and this key,
    // without host or namespace.
    instance->SetProperty(QStringLiteral("Index"), Integer(12));
    const WmiAdapterConfig adapter(ComPtr<IWbemServices>(new RecordingWbemServices(log_)),
                                   ComPtr<IWbemClassObject>(instance));
    EXPECT_EQ(adapter.ObjectPath(), QStringLiteral("Win32_NetworkAdapterConfiguration.Index=12"));
}

} // namespace
} // namespace quillon::test
