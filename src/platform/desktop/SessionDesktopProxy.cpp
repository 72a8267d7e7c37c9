#include "platform/desktop/SessionDesktopProxy.h"

#include "platform/PlatformError.h"
#include "platform/desktop/GSettingsProxy.h"
#include "platform/desktop/KioProxy.h"

#include <QFile>

#include <unistd.h>

namespace quillon {

namespace {

// Root of the machine, not of a user namespace that maps an ordinary account to 0 (as a
// sandbox does): /proc/self/uid_map names the account outside.
bool RunsAsMachineRoot()
{
    if (geteuid() != 0)
        return false;
    QFile map(QStringLiteral("/proc/self/uid_map"));
    if (!map.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray& line : map.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3 && fields[0] == "0")
            return fields[1] == "0";
    }
    return true;
}

} // namespace

bool SessionDesktopProxy::Available()
{
    return gsettings_proxy::Available() || kio_proxy::Available();
}

void SessionDesktopProxy::Apply(const ProxySettings& proxy)
{
    // Root's settings would reach none of the user's programs.
    if (RunsAsMachineRoot())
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
