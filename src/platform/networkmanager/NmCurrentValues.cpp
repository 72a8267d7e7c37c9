#include "platform/networkmanager/NmCurrentValues.h"

#include "validation/Ipv4Text.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

std::optional<QStringList> NonEmpty(const QStringList& list)
{
    return list.isEmpty() ? std::nullopt : std::optional(list);
}

QStringList TextList(const char* const* texts)
{
    QStringList list;
    for (; texts && *texts; ++texts)
        list << QString::fromUtf8(*texts);
    return list;
}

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
        if (gateways.addresses.contains(gateway))
            continue;
        gateways.addresses << gateway;
        gateways.metrics << QString::number(nm_ip_route_get_metric(route));
    }
    return gateways;
}

NMSettingIPConfig* SettingsUpOn(NMDevice* device)
{
    NMActiveConnection* active = nm_device_get_active_connection(device);
    NMRemoteConnection* connection = active ? nm_active_connection_get_connection(active) : nullptr;
    return connection ? nm_connection_get_setting_ip4_config(NM_CONNECTION(connection)) : nullptr;
}

bool RunsDhcp(NMSettingIPConfig* ip)
{
    return ip
        && QString::fromUtf8(nm_setting_ip_config_get_method(ip))
        == QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_AUTO);
}

// Where the connection's settings list the address; after all of them when they do not (a lease).
guint PositionIn(NMSettingIPConfig* settings, NMIPAddress* address)
{
    const guint count = settings ? nm_setting_ip_config_get_num_addresses(settings) : 0;
    for (guint i = 0; i < count; ++i)
        if (nm_ip_address_equal(nm_setting_ip_config_get_address(settings, static_cast<int>(i)),
                                address))
            return i;
    return count;
}

} // namespace

NmCurrentValues NmCurrentValues::of(NMDevice* device)
{
    NmCurrentValues values;
    NMSettingIPConfig* settings = SettingsUpOn(device);
    values.dhcp = RunsDhcp(settings);
    NMIPConfig* config = nm_device_get_ip4_config(device);
    if (!config)
        return values;
    GPtrArray* all = nm_ip_config_get_addresses(config);
    std::vector<NMIPAddress*> applied;
    for (guint i = 0; all && i < all->len; ++i)
        applied.push_back(static_cast<NMIPAddress*>(all->pdata[i]));
    // NetworkManager lists them in an order of its own; the profile's order is the settings'.
    std::stable_sort(applied.begin(), applied.end(), [&](NMIPAddress* a, NMIPAddress* b) {
        return PositionIn(settings, a) < PositionIn(settings, b);
    });
    QStringList addresses;
    QStringList masks;
    for (NMIPAddress* address : applied) {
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
    for (qsizetype i = 0; i < gatewayList.size(); ++i)
        state.gateways.push_back({gatewayList[i], metricList.value(i).toUInt(), 0});
    state.dnsServers = dnsServers;
    state.dnsDomain = dnsDomain;
    return state;
}

} // namespace quillon
