/*
 * Builds the NMConnection that describes one adapter, either by cloning the connection it has up
 * or by making a wired one from nothing. The setters then rewrite parts of its IPv4 and IPv6
 * settings in memory; nothing here sends them to NetworkManager. Both constructors see to it that
 * an IPv4 setting exists, which the IPv4 setters rely on without checking, while the IPv6 setting
 * is added when first needed. Order matters for gateways: setGateways reads the method the address
 * setters leave, so addresses come first.
 */
#include "platform/networkmanager/ConnectionEdit.h"

#include "validation/Ipv4Text.h"

namespace quillon {

namespace {

// Written into the id of connections made here and looked for by IsOurs; changing it would make
// stored ones unrecognisable.
const QString kIdPrefix = QStringLiteral("Quillon: ");

QByteArray Text(std::uint32_t address)
{
    return FormatIpv4(address).toLatin1();
}

} // namespace

ConnectionEdit::ConnectionEdit(NMConnection* up) : connection_(nm_simple_connection_new_clone(up))
{
    // A connection up without an IPv4 setting (IPv4 disabled is one) gets NetworkManager's.
    if (!ipv4())
        nm_connection_add_setting(connection_, nm_setting_ip4_config_new());
}

ConnectionEdit::ConnectionEdit(const QString& interfaceName)
    : connection_(nm_simple_connection_new())
{
    gchar* uuid = nm_utils_uuid_generate();
    NMSetting* general = nm_setting_connection_new();
    // g_object_set copies the strings, so the temporary byte arrays and the uuid need not outlive
    // the call. The nullptr at the end closes the argument list.
    g_object_set(general, NM_SETTING_CONNECTION_ID,
                 (kIdPrefix + interfaceName).toUtf8().constData(), NM_SETTING_CONNECTION_UUID, uuid,
                 NM_SETTING_CONNECTION_TYPE, NM_SETTING_WIRED_SETTING_NAME,
                 NM_SETTING_CONNECTION_INTERFACE_NAME, interfaceName.toUtf8().constData(),
                 NM_SETTING_CONNECTION_AUTOCONNECT, FALSE, nullptr);
    g_free(uuid);
    // The connection takes over the reference to each setting added, so none of them is released
    // here.
    nm_connection_add_setting(connection_, general);
    nm_connection_add_setting(connection_, nm_setting_wired_new());
    nm_connection_add_setting(connection_, nm_setting_ip4_config_new());
    // Needs the IPv4 setting added just above, since it writes straight into it.
    setAutomatic();
}

ConnectionEdit::~ConnectionEdit()
{
    g_object_unref(connection_);
}

bool ConnectionEdit::IsOurs(NMConnection* connection)
{
    // A connection without an id gives an empty string here and so counts as not ours.
    return QString::fromUtf8(nm_connection_get_id(connection)).startsWith(kIdPrefix);
}

QString ConnectionEdit::method() const
{
    return QString::fromUtf8(nm_setting_ip_config_get_method(ipv4()));
}

void ConnectionEdit::stopAutoconnect()
{
    g_object_set(nm_connection_get_setting_connection(connection_),
                 NM_SETTING_CONNECTION_AUTOCONNECT, FALSE, nullptr);
}

NMSettingIPConfig* ConnectionEdit::ipv4() const
{
    return nm_connection_get_setting_ip4_config(connection_);
}

void ConnectionEdit::setStaticAddresses(const std::vector<AddressRecord>& addresses)
{
    NMSettingIPConfig* ip = ipv4();
    g_object_set(ip, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP4_CONFIG_METHOD_MANUAL, nullptr);
    // A cloned connection brings its old addresses; without clearing, the new ones would be added
    // to them.
    nm_setting_ip_config_clear_addresses(ip);
    for (const AddressRecord& record : addresses) {
        NMIPAddress* address = nm_ip_address_new(AF_INET, Text(record.address).constData(),
                                                 static_cast<guint>(record.prefixLength), nullptr);
        nm_setting_ip_config_add_address(ip, address);
        // The setting keeps its own duplicate of the address, so ours is released in each round.
        nm_ip_address_unref(address);
    }
}

void ConnectionEdit::setNoAddresses()
{
    NMSettingIPConfig* ip = ipv4();
    nm_setting_ip_config_clear_addresses(ip);
    g_object_set(ip, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP4_CONFIG_METHOD_DISABLED, nullptr);
    // Empty values clear what the clone brought along: the gateway and default routes, the name
    // servers and the search domain.
    setGateways({});
    setDnsServers(std::nullopt);
    setDnsDomain(QString());
}

void ConnectionEdit::setGateways(const std::vector<RouteRecord>& gateways)
{
    NMSettingIPConfig* ip = ipv4();
    removeDefaultRoutes(ip);
    // The metric property is 64 bits wide and g_object_set reads its arguments untyped, so the
    // value has to be passed as gint64. -1 leaves the metric to NetworkManager.
    g_object_set(ip, NM_SETTING_IP_CONFIG_GATEWAY, nullptr, NM_SETTING_IP_CONFIG_ROUTE_METRIC,
                 gint64{-1}, nullptr);
    const bool manual = method() == QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_MANUAL);
    for (std::size_t i = 0; i < gateways.size(); ++i) {
        const QByteArray gateway = Text(gateways[i].gateway);
        if (i == 0 && manual) {
            g_object_set(ip, NM_SETTING_IP_CONFIG_GATEWAY, gateway.constData(),
                         NM_SETTING_IP_CONFIG_ROUTE_METRIC, gint64{gateways[i].priority}, nullptr);
            continue;
        }
        NMIPRoute* route = nm_ip_route_new(AF_INET, "0.0.0.0", 0, gateway.constData(),
                                           gint64{gateways[i].priority}, nullptr);
        nm_setting_ip_config_add_route(ip, route);
        nm_ip_route_unref(route);
    }
}

// A default route is one with prefix length 0; the connection's other routes stay. It counts down
// because removing a route shifts those after it, and counting up would skip one.
void ConnectionEdit::removeDefaultRoutes(NMSettingIPConfig* ip)
{
    for (int i = static_cast<int>(nm_setting_ip_config_get_num_routes(ip)) - 1; i >= 0; --i)
        if (nm_ip_route_get_prefix(nm_setting_ip_config_get_route(ip, i)) == 0)
            nm_setting_ip_config_remove_route(ip, i);
}

NMSettingIPConfig* ConnectionEdit::ipv6()
{
    if (!nm_connection_get_setting_ip6_config(connection_))
        nm_connection_add_setting(connection_, nm_setting_ip6_config_new());
    return nm_connection_get_setting_ip6_config(connection_);
}

// Starts from a cleared setting in each mode, so nothing of the cloned addresses, DNS servers or
// default routes survives a change to Automatic or Off, which return early.
void ConnectionEdit::setIpv6(const Ipv6State& wanted)
{
    NMSettingIPConfig* ip = ipv6();
    nm_setting_ip_config_clear_addresses(ip);
    nm_setting_ip_config_clear_dns(ip);
    removeDefaultRoutes(ip);
    g_object_set(ip, NM_SETTING_IP_CONFIG_GATEWAY, nullptr, NM_SETTING_IP_CONFIG_ROUTE_METRIC,
                 gint64{-1}, NM_SETTING_IP_CONFIG_IGNORE_AUTO_DNS, FALSE, nullptr);
    if (wanted.mode != Ipv6Mode::Manual) {
        g_object_set(ip, NM_SETTING_IP_CONFIG_METHOD,
                     wanted.mode == Ipv6Mode::Off ? NM_SETTING_IP6_CONFIG_METHOD_DISABLED
                                                  : NM_SETTING_IP6_CONFIG_METHOD_AUTO,
                     nullptr);
        return;
    }
    const bool addressed = !wanted.addresses.empty();
    g_object_set(ip, NM_SETTING_IP_CONFIG_METHOD,
                 addressed ? NM_SETTING_IP6_CONFIG_METHOD_MANUAL
                           : NM_SETTING_IP6_CONFIG_METHOD_LINK_LOCAL,
                 NM_SETTING_IP_CONFIG_IGNORE_AUTO_DNS, TRUE, nullptr);
    for (const IpAddress& entry : wanted.addresses) {
        NMIPAddress* address = nm_ip_address_new(AF_INET6, entry.address.toLatin1().constData(),
                                                 static_cast<guint>(entry.prefixLength), nullptr);
        nm_setting_ip_config_add_address(ip, address);
        nm_ip_address_unref(address);
    }
    for (std::size_t i = 0; i < wanted.gateways.size(); ++i) {
        const QByteArray gateway = wanted.gateways[i].address.toLatin1();
        // 0 stands for "no metric given" in the wanted state, while NetworkManager writes that as
        // -1.
        const gint64 metric =
            wanted.gateways[i].metric == 0 ? gint64{-1} : gint64{wanted.gateways[i].metric};
        // ipv6.gateway needs a static address beside it, so under link-local the first gateway too
        // becomes a "::"/0 route.
        if (i == 0 && addressed) {
            g_object_set(ip, NM_SETTING_IP_CONFIG_GATEWAY, gateway.constData(),
                         NM_SETTING_IP_CONFIG_ROUTE_METRIC, metric, nullptr);
            continue;
        }
        NMIPRoute* route = nm_ip_route_new(AF_INET6, "::", 0, gateway.constData(), metric, nullptr);
        nm_setting_ip_config_add_route(ip, route);
        nm_ip_route_unref(route);
    }
    for (const QString& server : wanted.dnsServers)
        nm_setting_ip_config_add_dns(ip, server.toLatin1().constData());
}

void ConnectionEdit::setAutomatic()
{
    NMSettingIPConfig* ip = ipv4();
    nm_setting_ip_config_clear_addresses(ip);
    g_object_set(ip, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP4_CONFIG_METHOD_AUTO,
                 NM_SETTING_IP_CONFIG_GATEWAY, nullptr, NM_SETTING_IP_CONFIG_MAY_FAIL, FALSE,
                 NM_SETTING_IP_CONFIG_DHCP_TIMEOUT, kDhcpTimeoutSeconds, nullptr);
}

// An empty list differs from nullopt: it leaves the adapter without static servers and still
// ignores those from DHCP, because the flag follows has_value and not the length.
void ConnectionEdit::setDnsServers(const std::optional<QStringList>& servers)
{
    NMSettingIPConfig* ip = ipv4();
    nm_setting_ip_config_clear_dns(ip);
    for (const QString& server : servers.value_or(QStringList()))
        nm_setting_ip_config_add_dns(ip, server.trimmed().toLatin1().constData());
    g_object_set(ip, NM_SETTING_IP_CONFIG_IGNORE_AUTO_DNS, servers.has_value(), nullptr);
}

void ConnectionEdit::setDnsDomain(const QString& domain)
{
    NMSettingIPConfig* ip = ipv4();
    // Clears the whole search list, so at most one domain remains afterwards.
    nm_setting_ip_config_clear_dns_searches(ip);
    if (!domain.isEmpty())
        nm_setting_ip_config_add_dns_search(ip, domain.toUtf8().constData());
}

} // namespace quillon
