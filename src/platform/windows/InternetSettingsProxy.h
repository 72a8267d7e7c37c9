#pragma once

#include "platform/DesktopProxy.h"

#include <windows.h>

#include <functional>

namespace quillon {

// The user's Internet Settings (ProxyEnable, ProxyServer, ProxyOverride, AutoConfigURL), which
// WinINet and the programs that follow it read; running programs are told through
// InternetSetOptionW.
class InternetSettingsProxy : public DesktopProxy {
public:
    // Sends one InternetSetOptionW option without data; false when it failed.
    using TellPrograms = std::function<bool(DWORD option)>;
    // WinINet's own InternetSetOptionW.
    static bool TellWinInet(DWORD option);

    explicit InternetSettingsProxy(TellPrograms tell = TellWinInet) : tell_(std::move(tell))
    {
    }

    bool Available() override;
    // Throws PlatformError for the network's discovery, which Windows keeps in the binary
    // connection settings that this program does not change.
    void Apply(const ProxySettings& proxy) override;
    std::optional<ProxySettings> Read() override;

private:
    TellPrograms tell_;
};

} // namespace quillon
