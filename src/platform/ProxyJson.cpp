#include "platform/ProxyJson.h"

#include <QJsonArray>
#include <array>
#include <utility>

namespace quillon {

namespace {

constexpr std::array<std::pair<const char*, ProxyMode>, 3> kModeNames{{
    {"none", ProxyMode::None},
    {"manual", ProxyMode::Manual},
    {"auto", ProxyMode::Automatic},
}};

constexpr std::array<std::pair<const char*, ProxyServer ProxySettings::*>, 4> kServers{{
    {"http", &ProxySettings::http},
    {"https", &ProxySettings::https},
    {"ftp", &ProxySettings::ftp},
    {"socks", &ProxySettings::socks},
}};

// A desktop keeps a port without a host too (GNOME's 8080): it comes back as it was.
QString ServerText(const ProxyServer& server)
{
    return server == ProxyServer{} ? QString()
                                   : server.host + QLatin1Char(':') + QString::number(server.port);
}

ProxyServer ServerFrom(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {text.left(colon), text.mid(colon + 1).toInt()};
}

} // namespace

QJsonObject ProxyToJson(const ProxySettings& proxy)
{
    QJsonObject json{{"sameForAll", proxy.sameForAll},
                     {"directHosts", QJsonArray::fromStringList(proxy.directHosts)},
                     {"autoConfigUrl", proxy.autoConfigUrl}};
    for (const auto& [name, mode] : kModeNames) {
        if (mode == proxy.mode)
            json.insert("mode", QLatin1String(name));
    }
    for (const auto& [name, server] : kServers)
        json.insert(QLatin1String(name), ServerText(proxy.*server));
    return json;
}

std::optional<ProxySettings> ProxyFromJson(const QJsonObject& json)
{
    ProxySettings proxy;
    const QString mode = json.value("mode").toString();
    bool known = false;
    for (const auto& [name, value] : kModeNames) {
        if (mode == QLatin1String(name)) {
            proxy.mode = value;
            known = true;
        }
    }
    if (!known || !json.value("directHosts").isArray())
        return std::nullopt;
    for (const auto& [name, server] : kServers) {
        if (!json.value(QLatin1String(name)).isString())
            return std::nullopt;
        proxy.*server = ServerFrom(json.value(QLatin1String(name)).toString());
    }
    proxy.sameForAll = json.value("sameForAll").toBool();
    for (const QJsonValue& host : json.value("directHosts").toArray())
        proxy.directHosts.append(host.toString());
    proxy.autoConfigUrl = json.value("autoConfigUrl").toString();
    return proxy;
}

} // namespace quillon
