/*
 * Turns what libnm holds about a device into plain Qt values. The applied IP configuration
 * supplies addresses, routes and name servers; the settings of the connection up supply the DHCP
 * flag, the IPv6 mode and the order of the addresses. NmCurrentValues::of() gathers both families
 * through the same helpers, and state() reshapes the result into an AdapterState. Nothing here
 * changes the device, and libnm's pointers are borrowed and not kept past a call.
 */
#include "platform/networkmanager/NmCurrentValues.h"

#include "platform/networkmanager/Ipv6Input.h"
#include "validation/Ipv4Text.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// "None applied" is kept as an absent value, not as an empty list.
std::optional<QStringList> NonEmpty(const QStringList& list)
{
    return list.isEmpty() ? std::nullopt : std::optional(list);
}

// Reads up to the terminating null pointer; a null array gives an empty list.
QStringList TextList(const char* const* texts)
{
    QStringList list;
    for (; texts && *texts; ++texts)
        list << QString::fromUtf8(*texts);
    return list;
}

// Parallel lists: metrics[i] belongs to addresses[i].
struct Gateways {
    QStringList addresses;
    QStringList metrics;
};

// ipv4.gateway first, then the other default routes by metric.
Gateways GatewaysOf(NMIPConfig* config)
{
    std::vector<NMIPRoute*> routes;
    GPtrArray* all = nm_ip_config_get_routes(config);
    for (guint i = 0; all && i < all->len; ++i) {
        auto* route = static_cast<NMIPRoute*>(all->pdata[i]);
        // A default route has prefix 0. One without a next hop names no gateway and is left out.
        if (nm_ip_route_get_prefix(route) == 0 && nm_ip_route_get_next_hop(route))
            routes.push_back(route);
    }
    std::stable_sort(routes.begin(), routes.end(), [](NMIPRoute* a, NMIPRoute* b) {
        return nm_ip_route_get_metric(a) < nm_ip_route_get_metric(b);
    });
    const QString first = QString::fromUtf8(nm_ip_config_get_gateway(config));
    std::stable_partition(routes.begin(), routes.end(), [&](NMIPRoute* route) {
        return QString::fromUtf8(nm_ip_route_get_next_hop(route)) == first;
    });
    Gateways gateways;
    for (NMIPRoute* route : routes) {
        const QString gateway = QString::fromUtf8(nm_ip_route_get_next_hop(route));
        // A gateway reached by several routes is listed once. As the routes are sorted, its lowest
        // metric is kept: 50 out of 50 and 100.
        if (gateways.addresses.contains(gateway))
            continue;
        gateways.addresses << gateway;
        gateways.metrics << QString::number(nm_ip_route_get_metric(route));
    }
    return gateways;
}

NMConnection* ConnectionUpOn(NMDevice* device)
{
    NMActiveConnection* active = nm_device_get_active_connection(device);
    NMRemoteConnection* connection = active ? nm_active_connection_get_connection(active) : nullptr;
    return connection ? NM_CONNECTION(connection) : nullptr;
}

NMSettingIPConfig* SettingsUpOn(NMDevice* device)
{
    NMConnection* connection = ConnectionUpOn(device);
    return connection ? nm_connection_get_setting_ip4_config(connection) : nullptr;
}

NMSettingIPConfig* Ipv6SettingsUpOn(NMDevice* device)
{
    NMConnection* connection = ConnectionUpOn(device);
    return connection ? nm_connection_get_setting_ip6_config(connection) : nullptr;
}

// Judged by the connection's method, not by whether a lease is there. No settings counts as no
// DHCP.
bool RunsDhcp(NMSettingIPConfig* ip)
{
    return ip
        && QString::fromUtf8(nm_setting_ip_config_get_method(ip))
        == QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_AUTO);
}

// Where the connection's settings list the address; after all of them when they do not (a lease).
guint PositionIn(NMSettingIPConfig* settings, NMIPAddress* address)
{
    // Without settings each address gets position 0, and the stable sort leaves NetworkManager's
    // order. With two listed addresses, an unlisted one gets position 2 and goes last.
    const guint count = settings ? nm_setting_ip_config_get_num_addresses(settings) : 0;
    for (guint i = 0; i < count; ++i)
        if (nm_ip_address_equal(nm_setting_ip_config_get_address(settings, static_cast<int>(i)),
                                address))
            return i;
    return count;
}

// The configuration's addresses in the order of the settings.
std::vector<NMIPAddress*> AppliedAddresses(NMIPConfig* config, NMSettingIPConfig* settings)
{
    GPtrArray* all = nm_ip_config_get_addresses(config);
    std::vector<NMIPAddress*> applied;
    for (guint i = 0; all && i < all->len; ++i)
        applied.push_back(static_cast<NMIPAddress*>(all->pdata[i]));
    // NetworkManager lists them in an order of its own; the profile's order is the settings'.
    std::stable_sort(applied.begin(), applied.end(), [&](NMIPAddress* a, NMIPAddress* b) {
        return PositionIn(settings, a) < PositionIn(settings, b);
    });
    return applied;
}

// Methods not named here, and an empty text, count as automatic.
Ipv6Mode ModeOfMethod(const QString& method)
{
    if (method == QLatin1String(NM_SETTING_IP6_CONFIG_METHOD_MANUAL)
        || method == QLatin1String(NM_SETTING_IP6_CONFIG_METHOD_LINK_LOCAL)
        || method == QLatin1String(NM_SETTING_IP6_CONFIG_METHOD_SHARED))
        return Ipv6Mode::Manual;
    if (method == QLatin1String(NM_SETTING_IP6_CONFIG_METHOD_DISABLED))
        return Ipv6Mode::Off;
    return Ipv6Mode::Automatic;
}

// The mode comes from the settings and the rest from the applied configuration, so a device
// without an IPv6 configuration still reports its mode.
Ipv6State Ipv6Of(NMDevice* device)
{
    Ipv6State ipv6;
    NMSettingIPConfig* settings = Ipv6SettingsUpOn(device);
    if (settings)
        ipv6.mode = ModeOfMethod(QString::fromUtf8(nm_setting_ip_config_get_method(settings)));
    NMIPConfig* config = nm_device_get_ip6_config(device);
    if (!config)
        return ipv6;
    for (NMIPAddress* address : AppliedAddresses(config, settings)) {
        const QString text = QString::fromUtf8(nm_ip_address_get_address(address));
        // Link-local addresses are left out of the addresses only; a link-local gateway is kept
        // below. Text that cannot be normalized is passed on as NetworkManager wrote it.
        if (!IsLinkLocalIpv6(text))
            ipv6.addresses.push_back({NormalIpv6(text).value_or(text),
                                      static_cast<int>(nm_ip_address_get_prefix(address)),
                                      std::nullopt, AddressFamily::Ipv6});
    }
    const Gateways gateways = GatewaysOf(config);
    for (qsizetype i = 0; i < gateways.addresses.size(); ++i)
        ipv6.gateways.push_back({NormalIpv6(gateways.addresses[i]).value_or(gateways.addresses[i]),
                                 gateways.metrics[i].toUInt(), 0});
    for (const QString& server : TextList(nm_ip_config_get_nameservers(config)))
        ipv6.dnsServers << NormalIpv6(server).value_or(server);
    return ipv6;
}

} // namespace

// Without an IPv4 configuration, as before a first lease, only the DHCP flag and the IPv6 part are
// filled in.
NmCurrentValues NmCurrentValues::of(NMDevice* device)
{
    NmCurrentValues values;
    NMSettingIPConfig* settings = SettingsUpOn(device);
    values.dhcp = RunsDhcp(settings);
    values.ipv6 = Ipv6Of(device);
    NMIPConfig* config = nm_device_get_ip4_config(device);
    if (!config)
        return values;
    QStringList addresses;
    QStringList masks;
    for (NMIPAddress* address : AppliedAddresses(config, settings)) {
        addresses << QString::fromUtf8(nm_ip_address_get_address(address));
        masks << PrefixToMask(static_cast<int>(nm_ip_address_get_prefix(address)));
    }
    values.addresses = NonEmpty(addresses);
    values.masks = NonEmpty(masks);
    const Gateways gateways = GatewaysOf(config);
    values.gateways = NonEmpty(gateways.addresses);
    values.gatewayMetrics = NonEmpty(gateways.metrics);
    values.dnsServers = NonEmpty(TextList(nm_ip_config_get_nameservers(config)));
    const QStringList searches = TextList(nm_ip_config_get_searches(config));
    const QStringList domains = TextList(nm_ip_config_get_domains(config));
    // One domain is kept: the first search domain, or the first plain domain if there are no
    // searches, else an empty string.
    values.dnsDomain = !searches.isEmpty() ? searches.first()
        : !domains.isEmpty()               ? domains.first()
                                           : QString();
    return values;
}

AdapterState NmCurrentValues::state() const
{
    AdapterState state;
    state.dhcp = dhcp;
    const QStringList addressList = addresses.value_or(QStringList());
    const QStringList maskList = masks.value_or(QStringList());
    for (qsizetype i = 0; i < addressList.size(); ++i)
        state.addresses.push_back({addressList[i], MaskToPrefix(maskList.value(i)).value_or(32)});
    const QStringList gatewayList = gateways.value_or(QStringList());
    const QStringList metricList = gatewayMetrics.value_or(QStringList());
    // A missing metric reads as an empty text, which toUInt() turns into 0.
    for (qsizetype i = 0; i < gatewayList.size(); ++i)
        state.gateways.push_back({gatewayList[i], metricList.value(i).toUInt(), 0});
    state.dnsServers = dnsServers;
    state.dnsDomain = dnsDomain;
    state.ipv6 = ipv6;
    return state;
}

} // namespace quillon
