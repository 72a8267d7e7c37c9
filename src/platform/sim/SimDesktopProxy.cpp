#include "platform/PlatformError.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimServices.h"

#include <QJsonArray>
#include <array>

namespace quillon {

namespace {

constexpr std::array<std::pair<const char*, ProxyMode>, 3> kModeNames{{
    {"none", ProxyMode::None},
    {"manual", ProxyMode::Manual},
    {"auto", ProxyMode::Automatic},
}};

QString ServerText(const ProxyServer& server)
{
    return server.host.isEmpty() ? QString()
                                 : server.host + QLatin1Char(':') + QString::number(server.port);
}

ProxyServer ServerFrom(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {text.left(colon), text.mid(colon + 1).toInt()};
}

QJsonObject ProxyToJson(const ProxySettings& proxy)
{
    QString mode;
    for (const auto& [name, value] : kModeNames) {
        if (value == proxy.mode)
            mode = QLatin1String(name);
    }
    return {{"mode", mode},
            {"http", ServerText(proxy.http)},
            {"https", ServerText(proxy.https)},
            {"ftp", ServerText(proxy.ftp)},
            {"socks", ServerText(proxy.socks)},
            {"sameForAll", proxy.sameForAll},
            {"directHosts", QJsonArray::fromStringList(proxy.directHosts)},
            {"autoConfigUrl", proxy.autoConfigUrl}};
}

ProxySettings ProxyFromJson(const QJsonObject& json)
{
    ProxySettings proxy;
    const QString mode = json.value(QStringLiteral("mode")).toString();
    for (const auto& [name, value] : kModeNames) {
        if (mode == QLatin1String(name))
            proxy.mode = value;
    }
    proxy.http = ServerFrom(json.value(QStringLiteral("http")).toString());
    proxy.https = ServerFrom(json.value(QStringLiteral("https")).toString());
    proxy.ftp = ServerFrom(json.value(QStringLiteral("ftp")).toString());
    proxy.socks = ServerFrom(json.value(QStringLiteral("socks")).toString());
    proxy.sameForAll = json.value(QStringLiteral("sameForAll")).toBool();
    for (const QJsonValue& host : json.value(QStringLiteral("directHosts")).toArray())
        proxy.directHosts.append(host.toString());
    proxy.autoConfigUrl = json.value(QStringLiteral("autoConfigUrl")).toString();
    return proxy;
}

} // namespace

bool SimDesktopProxy::Available()
{
    const SimState* state = machine_.read();
    return state != nullptr && state->desktopProxy.has_value();
}

void SimDesktopProxy::Apply(const ProxySettings& proxy)
{
    const QJsonObject json = ProxyToJson(proxy);
    const std::optional<std::uint32_t> result =
        machine_.call("SetProxy", {}, {json}, [&](SimState& s) {
            if (!s.desktopProxy)
                return 1u;
            s.desktopProxy = json;
            return 0u;
        });
    if (result.value_or(1) != 0)
        throw PlatformError("the simulated desktop keeps no proxy");
}

std::optional<ProxySettings> SimDesktopProxy::Read()
{
    const SimState* state = machine_.read();
    if (state == nullptr || !state->desktopProxy)
        return std::nullopt;
    return ProxyFromJson(*state->desktopProxy);
}

} // namespace quillon
