#pragma once

#include "platform/DesktopProxy.h"

#include <functional>

namespace quillon {

// The user's Internet Settings (ProxyEnable, ProxyServer, ProxyOverride, AutoConfigURL), which
// WinINet and the programs that follow it read; running programs are told through
// InternetSetOptionW.
class InternetSettingsProxy : public DesktopProxy {
public:
    // Sends one InternetSetOptionW option without data; false when it failed. The option is a
    // DWORD, spelled so that this header leaves <windows.h> and its macros out.
    using TellPrograms = std::function<bool(unsigned long option)>;
    // WinINet's own InternetSetOptionW.
    static bool TellWinInet(unsigned long option);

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
