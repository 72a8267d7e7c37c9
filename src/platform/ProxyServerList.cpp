#include "platform/ProxyServerList.h"

#include <QStringList>

namespace quillon {

QString ProxyServerList(const ProxySettings& proxy)
{
    const auto text = [](const ProxyServer& server) {
        return server.host + QLatin1Char(':') + QString::number(server.port);
    };
    if (proxy.sameForAll)
        return text(proxy.http);
    const std::pair<const char*, const ProxyServer*> servers[] = {
        {"http", &proxy.http}, {"https", &proxy.https}, {"ftp", &proxy.ftp}, {"socks", &proxy.socks}};
    QStringList parts;
    for (const auto& [name, server] : servers) {
        if (!server->host.isEmpty())
            parts.append(QLatin1String(name) + QLatin1Char('=') + text(*server));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace quillon
