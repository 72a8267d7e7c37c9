// The backend's reading paths against the system's WMI and IP helper. wmi-reading-test.sh runs
// it under wine inside a private network namespace whose veth adapter it describes in the
// QUILLON_EXPECT_* variables; without them there is nothing known to compare with.
#include "RecordingIpv6Calls.h"

#include "engine/AdapterDiscovery.h"
#include "platform/windows/IpHelperIpv6.h"
#include "platform/windows/WindowsNetworkFingerprints.h"
#include "platform/windows/WmiAdapterConfig.h"
#include "platform/windows/WmiAdapterConfigService.h"
#include "support/QStringPrinter.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <winsock2.h>

#include <iphlpapi.h>

#include <vector>

namespace quillon {
namespace {

QString Expected(const char* name)
{
    return qEnvironmentVariable(name);
}

// The IPv4 entries of an address list and the masks paired with them. Windows lists IPv4 first
// and IPv6 after (mask "64"); wine puts the IPv6 link-local address first.
std::pair<QString, QString> Ipv4Entries(const QStringList& addresses, const QStringList& masks)
{
    QStringList v4;
    QStringList v4Masks;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (addresses[i].contains(u':'))
            continue;
        v4.append(addresses[i]);
        v4Masks.append(masks.value(i));
    }
    return {v4.join(u','), v4Masks.join(u',')};
}

// The IP helper's own name for the adapter with this hardware address ("02:00:5E:...").
QString IpHelperAdapterName(const QString& mac)
{
    ULONG size = 64 * 1024;
    std::vector<unsigned char> buffer(size);
    auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, first, &size) != NO_ERROR)
        return {};
    for (auto* adapter = first; adapter; adapter = adapter->Next) {
        QStringList pairs;
        for (ULONG i = 0; i < adapter->PhysicalAddressLength; ++i)
            pairs.append(
                QStringLiteral("%1").arg(adapter->PhysicalAddress[i], 2, 16, QLatin1Char('0')));
        if (pairs.join(u':').compare(mac, Qt::CaseInsensitive) == 0)
            return QString::fromLocal8Bit(adapter->AdapterName);
    }
    return {};
}

// The reading calls wine has, run for real; GetIpInterfaceEntry, which wine lacks, answers as
// Windows does for an adapter with router discovery on.
class WineIpv6Calls : public test::RecordingIpv6Calls {
public:
    DWORD ConvertInterfaceGuidToLuid(const GUID& guid, NET_LUID& luid) override
    {
        return system_->ConvertInterfaceGuidToLuid(guid, luid);
    }
    DWORD GetUnicastIpAddressTable(std::vector<MIB_UNICASTIPADDRESS_ROW>& rows) override
    {
        return system_->GetUnicastIpAddressTable(rows);
    }
    DWORD GetIpForwardTable2(std::vector<MIB_IPFORWARD_ROW2>& rows) override
    {
        return system_->GetIpForwardTable2(rows);
    }
    DWORD Ipv6DnsServers(const QString& settingId, QStringList& servers) override
    {
        return system_->Ipv6DnsServers(settingId, servers);
    }
    DWORD GetIpInterfaceEntry(MIB_IPINTERFACE_ROW& row) override
    {
        row.RouterDiscoveryBehavior = RouterDiscoveryEnabled;
        return NO_ERROR;
    }

private:
    std::shared_ptr<Ipv6Calls> system_ = SystemIpv6Calls();
};

class WmiReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Expected("QUILLON_EXPECT_MAC").isEmpty())
            GTEST_SKIP() << "run by wmi-reading-test.sh inside its network namespace";
    }

    WmiAdapterConfigService service_;
};

TEST_F(WmiReadingTest, TheVethAdapterReadsAsConfigured)
{
    const AdapterConfigList adapters = service_.Connect();
    const AdapterConfig* veth = nullptr;
    for (const auto& adapter : adapters) {
        if (adapter->MACAddress() == Expected("QUILLON_EXPECT_MAC"))
            veth = adapter.get();
    }
    ASSERT_NE(veth, nullptr) << "no adapter with the veth's hardware address";
    EXPECT_TRUE(veth->IPEnabled());
    EXPECT_TRUE(veth->SettingID().startsWith(u'{') && veth->SettingID().endsWith(u'}'))
        << veth->SettingID().toStdString();
    const auto& wmi = static_cast<const WmiAdapterConfig&>(*veth);
    const auto [addresses, masks] = Ipv4Entries(wmi.IPAddress().value_or(QStringList()),
                                                wmi.IPSubnet().value_or(QStringList()));
    EXPECT_EQ(addresses, Expected("QUILLON_EXPECT_ADDRESSES"));
    EXPECT_EQ(masks, Expected("QUILLON_EXPECT_MASKS"));
    EXPECT_EQ(wmi.DefaultIPGateway().value_or(QStringList()).join(u','),
              Expected("QUILLON_EXPECT_GATEWAY"));
    // Wine's WMI has no Caption: the adapter is named by Index and Description.
    EXPECT_FALSE(veth->Name().caption.has_value());
    EXPECT_FALSE(veth->Name().description.isEmpty());
    // Wine's WMI and IP helper give one adapter two different identifiers (on Windows they are
    // one), so the connection name is looked up by the IP helper's.
    EXPECT_EQ(service_.ConnectionName(IpHelperAdapterName(Expected("QUILLON_EXPECT_MAC"))),
              Expected("QUILLON_EXPECT_NAME"));
}

TEST_F(WmiReadingTest, TheQueryListsTheVethAdaptersButNotLoopback)
{
    // Loopback has no hardware address, so the filters drop it.
    const QList<DiscoveredAdapter> adapters = QueryAdapters(service_);
    QStringList macs;
    for (const DiscoveredAdapter& adapter : adapters)
        macs.append(adapter.entry.macAddress);
    ASSERT_TRUE(macs.contains(Expected("QUILLON_EXPECT_MAC"))) << macs.join(' ').toStdString();
    EXPECT_FALSE(macs.contains(QString())) << "an adapter without hardware address was listed";
    for (const DiscoveredAdapter& adapter : adapters) {
        if (adapter.entry.macAddress != Expected("QUILLON_EXPECT_MAC"))
            continue;
        // The typed state holds the IPv4 entries only, whatever order the service lists them in.
        QStringList addresses;
        QStringList masks;
        for (const IpAddress& address : adapter.state.addresses) {
            addresses.append(address.address);
            masks.append(MaskOfPrefix(address.prefixLength));
        }
        EXPECT_EQ(addresses.join(u','), Expected("QUILLON_EXPECT_ADDRESSES"));
        EXPECT_EQ(masks.join(u','), Expected("QUILLON_EXPECT_MASKS"));
        QStringList gateways;
        for (const IpGateway& gateway : adapter.state.gateways)
            gateways.append(gateway.address);
        EXPECT_EQ(gateways.join(u','), Expected("QUILLON_EXPECT_GATEWAY"));
    }
}

// The network behind the veth: its gateway with the MAC address of the neighbour table; no
// wireless connection and no lease on a static adapter.
TEST_F(WmiReadingTest, TheNetworksFingerprintIsTheGatewayWithItsMac)
{
    WindowsNetworkFingerprints reader;
    const NetworkFingerprint seen =
        reader.ReadFingerprint(IpHelperAdapterName(Expected("QUILLON_EXPECT_MAC")));
    EXPECT_EQ(seen.gateway, Expected("QUILLON_EXPECT_GATEWAY"));
    EXPECT_EQ(seen.gatewayMac, Expected("QUILLON_EXPECT_GATEWAY_MAC"));
    EXPECT_EQ(seen.ssid, QString());
    EXPECT_EQ(seen.dhcpServer, QString());
    EXPECT_EQ(reader.ReadFingerprint("{00000000-0000-0000-0000-000000000000}"),
              NetworkFingerprint{});
}

// The veth's global IPv6 address with its prefix and its IPv6 name server, the link-local
// address left out. Wine's forward table lists no IPv6 routes, so there is no gateway to see.
TEST_F(WmiReadingTest, TheVethsIpv6ReadsThroughTheIpHelper)
{
    WineIpv6Calls calls;
    const std::optional<Ipv6State> read =
        IpHelperIpv6(calls, IpHelperAdapterName(Expected("QUILLON_EXPECT_MAC"))).Read();
    ASSERT_TRUE(read.has_value());
    QStringList addresses;
    for (const IpAddress& address : read->addresses)
        addresses << address.address + u'/' + QString::number(address.prefixLength);
    EXPECT_EQ(addresses.join(u','), Expected("QUILLON_EXPECT_IPV6"));
    EXPECT_EQ(read->dnsServers.join(u','), Expected("QUILLON_EXPECT_IPV6_DNS"));
    // The system's own calls: wine has no GetIpInterfaceEntry, so no IPv6 is reported and
    // nothing is put.
    IpHelperIpv6 system(*SystemIpv6Calls(), IpHelperAdapterName(Expected("QUILLON_EXPECT_MAC")));
    EXPECT_EQ(system.Read(), std::nullopt);
    EXPECT_EQ(system.Put(Ipv6State{}), rc::NotSupported);
}

TEST_F(WmiReadingTest, AnUnknownAdapterHasNoConnectionName)
{
    EXPECT_EQ(service_.ConnectionName("{00000000-0000-0000-0000-000000000000}"), "[?]");
}

} // namespace
} // namespace quillon
