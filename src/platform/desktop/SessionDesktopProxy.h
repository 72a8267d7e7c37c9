#pragma once

#include "platform/DesktopProxy.h"

namespace quillon {

// The proxy of the user's Linux session: GSettings where its schema is installed, KDE's
// kioslaverc where the session is KDE's (or has one); both when both are there.
class SessionDesktopProxy : public DesktopProxy {
public:
    bool Available() override;
    // Throws PlatformError as root (the proxy is the user's) and where neither store is there.
    void Apply(const ProxySettings& proxy) override;
    std::optional<ProxySettings> Read() override;
};

} // namespace quillon
