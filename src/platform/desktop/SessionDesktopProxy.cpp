#include "platform/desktop/SessionDesktopProxy.h"

#include "platform/PlatformError.h"
#include "platform/desktop/GSettingsProxy.h"
#include "platform/desktop/KioProxy.h"

#include <unistd.h>

namespace quillon {

bool SessionDesktopProxy::Available()
{
    return gsettings_proxy::Available() || kio_proxy::Available();
}

void SessionDesktopProxy::Apply(const ProxySettings& proxy)
{
    // Root's settings would reach none of the user's programs.
    if (geteuid() == 0)
        throw PlatformError("the desktop's proxy is the user's and is not changed as root");
    const bool gsettings = gsettings_proxy::Available();
    const bool kio = kio_proxy::Available();
    if (!gsettings && !kio)
        throw PlatformError(
            "this desktop keeps no proxy settings (neither GSettings nor KDE's kioslaverc)");
    if (gsettings)
        gsettings_proxy::Write(proxy);
    if (kio)
        kio_proxy::Write(proxy);
}

std::optional<ProxySettings> SessionDesktopProxy::Read()
{
    if (gsettings_proxy::Available())
        return gsettings_proxy::Read();
    if (kio_proxy::Available())
        return kio_proxy::Read();
    return std::nullopt;
}

} // namespace quillon
