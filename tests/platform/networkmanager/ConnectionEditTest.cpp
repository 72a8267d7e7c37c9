// How the adapter methods' values are laid over a NetworkManager connection, checked on the
// settings libnm would send (no daemon needed).
#include "platform/networkmanager/ConnectionEdit.h"
#include "validation/Ipv4Text.h"

#include "Ipv6Values.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::Manual;
using test::V6;

AddressRecord Address(const char* text, int prefix)
{
    return AddressRecord{0, *ParseIpv4(QString::fromLatin1(text)), prefix};
}

// Has the same precondition as Address(). The metric is what the tests later look for as the route
// metric.
RouteRecord Gateway(const char* text, std::uint32_t metric)
{
    return RouteRecord{0, *ParseIpv4(QString::fromLatin1(text)), metric, 0};
}

// Any name other than "method" reads the gateway. libnm returns null for a gateway that isn't set,
// which becomes a null QString, so the tests compare it with QString().
QString Property(NMConnection* connection, const char* name)
{
    NMSettingIPConfig* ip = nm_connection_get_setting_ip4_config(connection);
    if (QByteArray(name) == "method")
        return QString::fromUtf8(nm_setting_ip_config_get_method(ip));
    return QString::fromUtf8(nm_setting_ip_config_get_gateway(ip));
}

QStringList Addresses(NMSettingIPConfig* ip)
{
    QStringList list;
    for (guint i = 0; i < nm_setting_ip_config_get_num_addresses(ip); ++i) {
        NMIPAddress* a = nm_setting_ip_config_get_address(ip, static_cast<int>(i));
        list << QStringLiteral("%1/%2")
                    .arg(nm_ip_address_get_address(a))
                    .arg(nm_ip_address_get_prefix(a));
    }
    return list;
}

QStringList Routes(NMSettingIPConfig* ip)
{
    QStringList list;
    for (guint i = 0; i < nm_setting_ip_config_get_num_routes(ip); ++i) {
        NMIPRoute* r = nm_setting_ip_config_get_route(ip, static_cast<int>(i));
        list << QStringLiteral("%1/%2 %3 %4")
                    .arg(nm_ip_route_get_dest(r))
                    .arg(nm_ip_route_get_prefix(r))
                    .arg(nm_ip_route_get_next_hop(r))
                    .arg(nm_ip_route_get_metric(r));
    }
    return list;
}

// The setting belongs to the connection, so the pointer must not be released or used after the
// edit is gone. It is null while the connection has no IPv6 setting.
NMSettingIPConfig* Ipv6Of(const ConnectionEdit& edit)
{
    return nm_connection_get_setting_ip6_config(edit.connection());
}

// The overloads taking a connection read its IPv4 setting; for IPv6 the tests pass the result of
// Ipv6Of() to the other ones.
QStringList Addresses(NMConnection* connection)
{
    return Addresses(nm_connection_get_setting_ip4_config(connection));
}

QStringList Routes(NMConnection* connection)
{
    return Routes(nm_connection_get_setting_ip4_config(connection));
}

QStringList Servers(NMSettingIPConfig* ip)
{
    QStringList list;
    for (guint i = 0; i < nm_setting_ip_config_get_num_dns(ip); ++i)
        list << QString::fromLatin1(nm_setting_ip_config_get_dns(ip, static_cast<int>(i)));
    return list;
}

TEST(ConnectionEdit, OursIsAnEthernetConnectionBoundToTheInterfaceThatNeverStartsByItself)
{
    ConnectionEdit ours(QStringLiteral("eth7"));
    NMConnection* c = ours.connection();
    EXPECT_STREQ("Quillon: eth7", nm_connection_get_id(c));
    EXPECT_TRUE(ConnectionEdit::IsOurs(c));
    EXPECT_STREQ("eth7", nm_connection_get_interface_name(c));
    // For an Ethernet connection the connection type is the name of its wired setting.
    EXPECT_STREQ(NM_SETTING_WIRED_SETTING_NAME, nm_connection_get_connection_type(c));
    EXPECT_FALSE(nm_setting_connection_get_autoconnect(nm_connection_get_setting_connection(c)));
    EXPECT_EQ(QStringLiteral("auto"), Property(c, "method"));
    // libnm's own check of the whole connection. The tests end their edits with it because values
    // that look right one by one can still be refused together.
    EXPECT_TRUE(nm_connection_verify(c, nullptr));
}

// The user's connection with settings of its own beyond IPv4: a profile's groups change its
// IPv4 values only, on a copy.
TEST(ConnectionEdit, KeepsEverySettingOfTheConnectionUpButTheIpv4ValuesOfTheGroups)
{
    // Built from our own kind of connection for convenience, then given a different name and
    // settings until it passes for one the user made; IsOurs() must then say no.
    ConnectionEdit users(QStringLiteral("eth7"));
    NMConnection* u = users.connection();
    g_object_set(nm_connection_get_setting_connection(u), NM_SETTING_CONNECTION_ID, "Wired office",
                 NM_SETTING_CONNECTION_ZONE, "work", NM_SETTING_CONNECTION_METERED, NM_METERED_YES,
                 nullptr);
    // g_object_set takes variable arguments and can't convert them: the MTU is an unsigned
    // property, hence 1400u, and the closing nullptr ends the list.
    g_object_set(nm_connection_get_setting_wired(u), NM_SETTING_WIRED_MTU, 1400u,
                 NM_SETTING_WIRED_CLONED_MAC_ADDRESS, "02:00:00:00:00:42", nullptr);
    NMSetting* ipv6 = nm_setting_ip6_config_new();
    g_object_set(ipv6, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP6_CONFIG_METHOD_DISABLED, nullptr);
    // The connection takes over the new setting, so it isn't released here.
    nm_connection_add_setting(u, ipv6);
    users.setStaticAddresses({Address("10.0.0.10", 24)});
    users.setGateways({Gateway("10.0.0.1", 5)});
    users.setDnsServers(QStringList({"10.0.0.53"}));
    users.setDnsDomain(QStringLiteral("office.example"));
    EXPECT_FALSE(ConnectionEdit::IsOurs(u));

    // Starts from an existing connection instead of an interface name. Only the DNS servers are
    // changed, so whatever else differs afterwards is a mistake.
    ConnectionEdit profile(u);
    profile.setDnsServers(QStringList({"10.9.0.53"}));
    NMConnection* c = profile.connection();
    // The same UUID means that NetworkManager sees the copy as the same connection with other
    // values, not as a second one.
    EXPECT_STREQ(nm_connection_get_uuid(u), nm_connection_get_uuid(c));
    EXPECT_STREQ("work", nm_setting_connection_get_zone(nm_connection_get_setting_connection(c)));
    EXPECT_EQ(NM_METERED_YES,
              nm_setting_connection_get_metered(nm_connection_get_setting_connection(c)));
    EXPECT_EQ(1400u, nm_setting_wired_get_mtu(nm_connection_get_setting_wired(c)));
    EXPECT_STREQ("02:00:00:00:00:42",
                 nm_setting_wired_get_cloned_mac_address(nm_connection_get_setting_wired(c)));
    EXPECT_STREQ(NM_SETTING_IP6_CONFIG_METHOD_DISABLED,
                 nm_setting_ip_config_get_method(nm_connection_get_setting_ip6_config(c)));
    // The unticked IPv4 groups as the connection has them.
    EXPECT_EQ(QStringLiteral("manual"), Property(c, "method"));
    EXPECT_EQ(QStringList({"10.0.0.10/24"}), Addresses(c));
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Property(c, "gateway"));
    NMSettingIPConfig* ip = nm_connection_get_setting_ip4_config(c);
    EXPECT_STREQ("office.example", nm_setting_ip_config_get_dns_search(ip, 0));
    // The server list is replaced and not extended: one entry is left, 10.9.0.53. The count is
    // asserted first because the next line reads entry 0.
    ASSERT_EQ(1u, nm_setting_ip_config_get_num_dns(ip));
    EXPECT_STREQ("10.9.0.53", nm_setting_ip_config_get_dns(ip, 0));
    // A copy: the user's connection stays as it was.
    EXPECT_STREQ("10.0.0.53",
                 nm_setting_ip_config_get_dns(nm_connection_get_setting_ip4_config(u), 0));
    EXPECT_TRUE(nm_connection_verify(c, nullptr));
}

TEST(ConnectionEdit, StaticAddressesAndGatewaysFirstAsGatewayTheRestAsDefaultRoutes)
{
    ConnectionEdit profile(QStringLiteral("eth7"));
    // Static addresses also switch the method from auto to manual.
    profile.setStaticAddresses({Address("10.0.0.10", 24), Address("10.1.0.11", 16)});
    // The setting has room for one gateway. The first goes there, with its metric 1 as the metric
    // of the whole setting; the second and third become default routes carrying their own metrics
    // 2 and 3.
    profile.setGateways({Gateway("10.0.0.1", 1), Gateway("10.0.0.2", 2), Gateway("10.0.0.3", 3)});
    NMConnection* c = profile.connection();
    EXPECT_EQ(QStringLiteral("manual"), Property(c, "method"));
    EXPECT_EQ(QStringList({"10.0.0.10/24", "10.1.0.11/16"}), Addresses(c));
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Property(c, "gateway"));
    EXPECT_EQ(1, nm_setting_ip_config_get_route_metric(nm_connection_get_setting_ip4_config(c)));
    EXPECT_EQ(QStringList({"0.0.0.0/0 10.0.0.2 2", "0.0.0.0/0 10.0.0.3 3"}), Routes(c));
    EXPECT_TRUE(nm_connection_verify(c, nullptr));

    // Setting them again replaces them; an empty list removes them.
    profile.setGateways({Gateway("10.0.0.9", 1)});
    // The two extra default routes of the first call must go too, or the old gateways would stay
    // in use beside the new one.
    EXPECT_EQ(QStringLiteral("10.0.0.9"), Property(c, "gateway"));
    EXPECT_TRUE(Routes(c).isEmpty());
    profile.setGateways({});
    EXPECT_EQ(QString(), Property(c, "gateway"));
    // -1 is libnm's value for no metric set, so metric 1 of the removed gateway doesn't linger.
    EXPECT_EQ(-1, nm_setting_ip_config_get_route_metric(nm_connection_get_setting_ip4_config(c)));
}

TEST(ConnectionEdit, DhcpDropsTheStaticAddressesAndTakesGatewaysAsRoutesOnly)
{
    ConnectionEdit profile(QStringLiteral("eth7"));
    // Sets up a static configuration first, so that setAutomatic() has an address and a gateway to
    // remove.
    profile.setStaticAddresses({Address("10.0.0.10", 24)});
    profile.setGateways({Gateway("10.0.0.1", 1)});
    profile.setAutomatic();
    NMConnection* c = profile.connection();
    EXPECT_EQ(QStringLiteral("auto"), Property(c, "method"));
    EXPECT_TRUE(Addresses(c).isEmpty());
    // libnm refuses a gateway in a setting without addresses, so it can't stay once the static
    // address is gone.
    EXPECT_EQ(QString(), Property(c, "gateway"));
    // Without an IPv4 lease in time the activation fails, whatever IPv6 brings.
    NMSettingIPConfig* ip = nm_connection_get_setting_ip4_config(c);
    EXPECT_FALSE(nm_setting_ip_config_get_may_fail(ip));
    EXPECT_EQ(ConnectionEdit::kDhcpTimeoutSeconds, nm_setting_ip_config_get_dhcp_timeout(ip));
    // The same call as before setAutomatic(), with another outcome: as there is no static address,
    // even the first gateway becomes a default route with its metric 1.
    profile.setGateways({Gateway("10.0.0.1", 1)});
    EXPECT_EQ(QStringList({"0.0.0.0/0 10.0.0.1 1"}), Routes(c));
    EXPECT_TRUE(nm_connection_verify(c, nullptr));
}

TEST(ConnectionEdit, StaticDnsIgnoresDhcpsAutomaticTakesItAgainDomainIsTheSearchDomain)
{
    ConnectionEdit profile(QStringLiteral("eth7"));
    // Fetched once and read after each change, which works because the edits alter this setting in
    // place and don't put a new one into the connection.
    NMSettingIPConfig* ip = nm_connection_get_setting_ip4_config(profile.connection());
    profile.setDnsServers(QStringList({"10.0.0.53", "10.0.0.54"}));
    ASSERT_EQ(2u, nm_setting_ip_config_get_num_dns(ip));
    EXPECT_STREQ("10.0.0.54", nm_setting_ip_config_get_dns(ip, 1));
    // Without this flag NetworkManager would use the servers from the lease next to the static
    // ones.
    EXPECT_TRUE(nm_setting_ip_config_get_ignore_auto_dns(ip));
    // No value, as opposed to a list, means automatic: the static servers go and the lease's are
    // accepted again.
    profile.setDnsServers(std::nullopt);
    EXPECT_EQ(0u, nm_setting_ip_config_get_num_dns(ip));
    EXPECT_FALSE(nm_setting_ip_config_get_ignore_auto_dns(ip));

    profile.setDnsDomain(QStringLiteral("corp.example"));
    ASSERT_EQ(1u, nm_setting_ip_config_get_num_dns_searches(ip));
    EXPECT_STREQ("corp.example", nm_setting_ip_config_get_dns_search(ip, 0));
    // An empty domain removes the search entry; it doesn't leave an empty one.
    profile.setDnsDomain(QString());
    EXPECT_EQ(0u, nm_setting_ip_config_get_num_dns_searches(ip));
}

TEST(ConnectionEdit, Ipv6ManualPutsExactlyTheGivenValuesAndLeavesIpv4AsItIs)
{
    ConnectionEdit edit(QStringLiteral("eth7"));
    // A route of the user's beyond the default ones stays.
    nm_connection_add_setting(edit.connection(), nm_setting_ip6_config_new());
    // A route to fd99::/48 through fd77::fe with metric 10. It isn't a default route, so replacing
    // the gateways must not remove it.
    NMIPRoute* own = nm_ip_route_new(AF_INET6, "fd99::", 48, "fd77::fe", 10, nullptr);
    nm_setting_ip_config_add_route(Ipv6Of(edit), own);
    // Adding the route stored a copy, so the reference from nm_ip_route_new() is still ours to
    // release.
    nm_ip_route_unref(own);
    // Two addresses, two gateways and two servers. The gateways differ in their metric, 5 and 0,
    // to show both ways a metric is stored.
    edit.setIpv6(Manual({V6("fd77::10", 64), V6("2001:db8::5", 56)},
                        {{"fd77::1", 5, 0}, {"fe80::1", 0, 0}}, {"fd77::53", "fd77::54"}));
    NMSettingIPConfig* ip = Ipv6Of(edit);
    EXPECT_STREQ(NM_SETTING_IP6_CONFIG_METHOD_MANUAL, nm_setting_ip_config_get_method(ip));
    EXPECT_EQ(QStringList({"fd77::10/64", "2001:db8::5/56"}), Addresses(ip));
    // As with IPv4, the first gateway fills the gateway property and its metric 5 becomes the
    // metric of the setting. The second appears below as a default route, ::/0.
    EXPECT_STREQ("fd77::1", nm_setting_ip_config_get_gateway(ip));
    EXPECT_EQ(5, nm_setting_ip_config_get_route_metric(ip));
    // Metric 0: the system's own.
    EXPECT_EQ(QStringList({"fd99::/48 fd77::fe 10", "::/0 fe80::1 -1"}), Routes(ip));
    EXPECT_EQ(QStringList({"fd77::53", "fd77::54"}), Servers(ip));
    EXPECT_TRUE(nm_setting_ip_config_get_ignore_auto_dns(ip));
    // The IPv4 method is still the one a new connection starts with.
    EXPECT_STREQ(
        NM_SETTING_IP4_CONFIG_METHOD_AUTO,
        nm_setting_ip_config_get_method(nm_connection_get_setting_ip4_config(edit.connection())));
    EXPECT_TRUE(nm_connection_verify(edit.connection(), nullptr));
}

TEST(ConnectionEdit, Ipv6EachModeReplacesWhatAnEarlierOneLeft)
{
    struct Case {
        const char* what;
        Ipv6State wanted;
        const char* method;
        QStringList routes;
    };
    // Each row names a state, the method expected for it and the routes that may remain. Just the
    // last row has a gateway and therefore a route.
    const Case cases[] = {
        {"automatic", {Ipv6Mode::Automatic, {}, {}, {}}, NM_SETTING_IP6_CONFIG_METHOD_AUTO, {}},
        {"off", {Ipv6Mode::Off, {}, {}, {}}, NM_SETTING_IP6_CONFIG_METHOD_DISABLED, {}},
        // NetworkManager takes no manual method without an address; only the link's own one.
        {"manual without an address",
         Manual({}, {{"fe80::1", 7, 0}}, {}),
         NM_SETTING_IP6_CONFIG_METHOD_LINK_LOCAL,
         {"::/0 fe80::1 7"}},
    };
    for (const Case& c : cases) {
        ConnectionEdit edit(QStringLiteral("eth7"));
        // Fills everything a mode can leave behind: an address, a gateway with a metric, a second
        // default route and a server. The state under test is then set on top, and none of these
        // may survive.
        edit.setIpv6(
            Manual({V6("fd77::10", 64)}, {{"fd77::1", 5, 0}, {"fd77::2", 6, 0}}, {"fd77::53"}));
        edit.setIpv6(c.wanted);
        NMSettingIPConfig* ip = Ipv6Of(edit);
        EXPECT_STREQ(c.method, nm_setting_ip_config_get_method(ip)) << c.what;
        EXPECT_TRUE(Addresses(ip).isEmpty()) << c.what;
        // Holds for the manual row as well: without an address fe80::1 can't be the gateway
        // property, so it becomes the route "::/0 fe80::1 7".
        EXPECT_EQ(nullptr, nm_setting_ip_config_get_gateway(ip)) << c.what;
        EXPECT_EQ(-1, nm_setting_ip_config_get_route_metric(ip)) << c.what;
        EXPECT_EQ(c.routes, Routes(ip)) << c.what;
        EXPECT_TRUE(Servers(ip).isEmpty()) << c.what;
        // Manual mode ignores automatic servers even when its own list is empty, as in the last
        // row; the other two modes accept them.
        EXPECT_EQ(c.wanted.mode == Ipv6Mode::Manual, nm_setting_ip_config_get_ignore_auto_dns(ip))
            << c.what;
        EXPECT_TRUE(nm_connection_verify(edit.connection(), nullptr)) << c.what;
    }
}

} // namespace
} // namespace quillon
