// How the properties of a Win32_NetworkAdapterConfiguration instance read, in the VARIANT forms
// WMI gives them.
#include "RecordingWbem.h"

#include "platform/windows/WmiAdapterConfig.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// VARIANT_TRUE is -1 and not 1, so the bool is mapped to the constants rather than assigned.
Variant Boolean(bool value)
{
    Variant variant;
    variant.get()->vt = VT_BOOL;
    variant.get()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

// WMI carries a uint32 property such as Index in the signed VT_I4.
Variant Integer(int value)
{
    Variant variant;
    variant.get()->vt = VT_I4;
    variant.get()->lVal = value;
    return variant;
}

// Not the same as a fresh VARIANT, which is VT_EMPTY: WMI reports a property without a value as
// VT_NULL.
Variant Null()
{
    Variant variant;
    variant.get()->vt = VT_NULL;
    return variant;
}

class WmiAdapterPropertiesTest : public ::testing::Test {
protected:
    // The ComPtr takes over a reference and releases it with the adapter, so one is added first.
    // The count goes from 1 to 2 and back to 1, which lets a test call this repeatedly and go on
    // changing instance_.
    WmiAdapterConfig Adapter()
    {
        instance_->AddRef();
        return WmiAdapterConfig(ComPtr<IWbemServices>(new RecordingWbemServices(log_)),
                                ComPtr<IWbemClassObject>(instance_));
    }
    // Gives up the reference the object was created with.
    ~WmiAdapterPropertiesTest() override { instance_->Release(); }

    // Must stay declared before instance_, whose initialiser passes it on.
    CallLog log_ = std::make_shared<QStringList>();
    FakeWbemObject* instance_ = new FakeWbemObject(log_);
};

TEST_F(WmiAdapterPropertiesTest, TextsBooleansAndArraysRead)
{
    instance_->SetProperty("SettingID", Variant::Text("{6A1C-0042}"));
    instance_->SetProperty("MACAddress", Variant::Text("02:00:5E:10:00:01"));
    instance_->SetProperty("Caption", Variant::Text("[00000007] Ethernet Adapter"));
    instance_->SetProperty("IPEnabled", Boolean(true));
    instance_->SetProperty("DHCPEnabled", Boolean(false));
    instance_->SetProperty("IPAddress", Variant::TextArray({"192.0.2.10", "fe80::1"}));
    instance_->SetProperty("IPSubnet", Variant::TextArray({"255.255.255.0", "64"}));
    instance_->SetProperty("DefaultIPGateway", Null());
    const WmiAdapterConfig adapter = Adapter();
    EXPECT_EQ(adapter.SettingID(), "{6A1C-0042}");
    EXPECT_EQ(adapter.MACAddress(), "02:00:5E:10:00:01");
    EXPECT_EQ(adapter.Name().caption.value_or(""), "[00000007] Ethernet Adapter");
    EXPECT_TRUE(adapter.IPEnabled());
    EXPECT_FALSE(adapter.DHCPEnabled());
    EXPECT_EQ(adapter.IPAddress(), QStringList({"192.0.2.10", "fe80::1"}));
    EXPECT_EQ(adapter.IPSubnet(), QStringList({"255.255.255.0", "64"}));
    // Null and absent both mean the adapter reports no list.
    EXPECT_EQ(adapter.DefaultIPGateway(), std::nullopt);
    EXPECT_EQ(adapter.DNSServerSearchOrder(), std::nullopt);
    EXPECT_EQ(adapter.ServiceName(), "");
    EXPECT_EQ(adapter.DNSDomain(), "");
}

// The typed state keeps the IPv4 entries with their prefixes and the gateways' metrics; the
// IPv6 entries the service lists beside them stay out.
TEST_F(WmiAdapterPropertiesTest, TheStateIsTypedFromTheProperties)
{
    instance_->SetProperty("DHCPEnabled", Boolean(false));
    instance_->SetProperty("IPAddress", Variant::TextArray({"fe80::1", "192.0.2.10"}));
    instance_->SetProperty("IPSubnet", Variant::TextArray({"64", "255.255.255.0"}));
    instance_->SetProperty("DefaultIPGateway", Variant::TextArray({"192.0.2.1", "fe80::ff"}));
    instance_->SetProperty("GatewayCostMetric", Variant::IntegerArray({5, 10}));
    instance_->SetProperty("DNSServerSearchOrder", Variant::TextArray({"192.0.2.53"}));
    instance_->SetProperty("DNSDomain", Variant::Text("corp.example"));
    AdapterState expected;
    expected.addresses = {{"192.0.2.10", 24}};
    expected.gateways = {{"192.0.2.1", 5}};
    expected.dnsServers = QStringList{"192.0.2.53"};
    expected.dnsDomain = "corp.example";
    EXPECT_EQ(Adapter().ReadState(), expected);
}

// Without a Caption of its own (wine's WMI) the adapter is named by Index and Description, of
// which its caption is made as Windows makes it; without either it has an empty caption.
TEST_F(WmiAdapterPropertiesTest, WithoutACaptionTheNameIsIndexAndDescription)
{
    instance_->SetProperty("Index", Integer(3));
    instance_->SetProperty("Description", Variant::Text("Wine Adapter"));
    for (const bool nullCaption : {false, true}) {
        if (nullCaption)
            instance_->SetProperty("Caption", Null());
        const AdapterName name = Adapter().Name();
        EXPECT_EQ(name.index, 3u);
        EXPECT_EQ(name.description, "Wine Adapter");
        EXPECT_FALSE(name.caption.has_value()) << nullCaption;
    }
    instance_->SetProperty("Description", Variant::Text(""));
    EXPECT_EQ(Adapter().Name().caption.value_or("none"), "");
}

TEST_F(WmiAdapterPropertiesTest, TheNdisIpServiceIsThePlaceholder)
{
    for (const char* service : {"NdisIP", "NdisIP6", "ndisip", ""}) {
        instance_->SetProperty("ServiceName", Variant::Text(service));
        EXPECT_EQ(Adapter().IsServicePlaceholder(), QLatin1String(service) == "NdisIP") << service;
    }
}

TEST_F(WmiAdapterPropertiesTest, TheDoubleRefusesWhatWmiRefuses)
{
    // The strictness the method tests rely on: names and VARIANT types of the signature only.
    const auto signature = AdapterConfigurationMethods()[1];
    // Relies on entry 1 of the list being the method with GatewayCostMetric, so reordering
    // AdapterConfigurationMethods breaks this test.
    FakeWbemObject parameters(log_, {}, signature);
    Variant shorts;
    // 16-bit elements look like the natural match for a uint16 parameter, yet they must be
    // refused.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, 1);
    shorts.get()->vt = VT_ARRAY | VT_I2;
    shorts.get()->parray = array;
    // The CIM type argument is 0 in each Put here, so the answer depends on the VARIANT's own
    // type.
    EXPECT_EQ(parameters.Put(L"GatewayCostMetric", 0, shorts.get(), 0),
              static_cast<HRESULT>(WBEM_E_TYPE_MISMATCH));
    Variant text = Variant::Text("1");
    EXPECT_EQ(parameters.Put(L"Metric", 0, text.get(), 0), static_cast<HRESULT>(WBEM_E_NOT_FOUND));
    Variant list = Variant::IntegerArray({1});
    EXPECT_EQ(parameters.Put(L"GatewayCostMetric", 0, list.get(), 0), S_OK);
}

} // namespace
} // namespace quillon::test
