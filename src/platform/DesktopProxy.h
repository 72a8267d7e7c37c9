#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

enum class ProxyMode { None, Manual, Automatic };

// One proxy server; an empty host means none for that protocol.
struct ProxyServer {
    QString host;
    int port = 0;
    bool operator==(const ProxyServer&) const = default;
};

// The proxy the user's programs read, as the desktops keep it.
struct ProxySettings {
    ProxyMode mode = ProxyMode::None;
    // Manual: one server per protocol. sameForAll is the desktop's own switch (the profile's
    // "use for all" fills the four alike); every server is written as it is here.
    ProxyServer http;
    ProxyServer https;
    ProxyServer ftp;
    ProxyServer socks;
    bool sameForAll = false;
    QStringList directHosts; // reached without a proxy
    // Automatic: the configuration script's address; empty asks the network (discovery).
    QString autoConfigUrl;
    bool operator==(const ProxySettings&) const = default;
};

// The user's desktop proxy, changed as the user: never through the apply helper, never as root.
class DesktopProxy {
public:
    virtual ~DesktopProxy() = default;
    // Whether this session keeps a proxy that programs read.
    virtual bool Available() = 0;
    // Writes the proxy into every store this session has and tells the running programs.
    // Throws PlatformError naming the store when none is there or one refuses.
    virtual void Apply(const ProxySettings& proxy) = 0;
    // What the first store holds now; none where this session keeps no proxy.
    virtual std::optional<ProxySettings> Read() = 0;
};

} // namespace quillon
