#pragma once

#include "platform/DesktopProxy.h"

namespace quillon {

// The user's Internet Settings (ProxyEnable, ProxyServer, ProxyOverride, AutoConfigURL), which
// WinINet and the programs that follow it read; running programs are told through
// InternetSetOptionW.
class InternetSettingsProxy : public DesktopProxy {
public:
    bool Available() override;
    // Throws PlatformError for the network's discovery, which Windows keeps in the binary
    // connection settings that this program does not change.
    void Apply(const ProxySettings& proxy) override;
    std::optional<ProxySettings> Read() override;
};

} // namespace quillon
