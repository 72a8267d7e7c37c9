/*
 * Writes and reads the current user's proxy settings in the registry. Apply stores the mode as a
 * combination of values: ProxyEnable 1 for manual, an AutoConfigURL for automatic, neither for the
 * rest; Read works the mode out from the same combination. After writing, Apply tells running
 * programs through tell_, which a caller can replace. Values are written one after another without
 * a rollback, so a failure midway leaves the earlier ones in place.
 */
#include "platform/windows/InternetSettingsProxy.h"

#include "platform/PlatformError.h"
#include "platform/ProxyServerList.h"
#include "platform/windows/Registry.h"
#include "platform/windows/WindowsErrorText.h"

#include <wininet.h>

namespace quillon {

namespace {

const QString kKeyPath =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
const QString kEnable = QStringLiteral("ProxyEnable");
const QString kServer = QStringLiteral("ProxyServer");
const QString kOverride = QStringLiteral("ProxyOverride");
const QString kScript = QStringLiteral("AutoConfigURL");

void Check(LSTATUS status, const QString& value)
{
    if (status != ERROR_SUCCESS)
        throw PlatformError((QStringLiteral("Windows: Internet Settings ") + value
                             + QStringLiteral(" could not be written: ")
                             + SystemMessage(static_cast<DWORD>(status)))
                                .toStdString());
}

// "proxy:8080" gives the host "proxy" and port 8080. Port 0 stands for a missing port and also for
// one that is not a number.
ProxyServer ServerFrom(const QString& text)
{
    // The last colon is taken so that "[::1]:8080" splits before the port and not inside the
    // address.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, 0};
    return {text.left(colon), text.mid(colon + 1).toInt()};
}

// Windows' forms: "host:port" for all, or "http=host:port;https=…".
void ReadServers(const QString& list, ProxySettings& proxy)
{
    // Leaves the servers in proxy as they were.
    if (list.isEmpty())
        return;
    // Without "=" the text names a single server for the four protocols.
    if (!list.contains(QLatin1Char('='))) {
        proxy.sameForAll = true;
        proxy.http = proxy.https = proxy.ftp = proxy.socks = ServerFrom(list);
        return;
    }
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "http=proxy:80;https=other:443" is taken apart at ";" and then at the first "=". Names
        // are compared in lower case; a part with another name is passed over, and protocols not
        // listed keep their values.
        const QString name = part.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const ProxyServer server = ServerFrom(part.section(QLatin1Char('='), 1).trimmed());
        if (name == QLatin1String("http"))
            proxy.http = server;
        else if (name == QLatin1String("https"))
            proxy.https = server;
        else if (name == QLatin1String("ftp"))
            proxy.ftp = server;
        else if (name == QLatin1String("socks"))
            proxy.socks = server;
    }
}

} // namespace

bool InternetSettingsProxy::TellWinInet(unsigned long option)
{
    // A null handle addresses WinINet's settings as a whole, not those of one session.
    return InternetSetOptionW(nullptr, option, nullptr, 0);
}

bool InternetSettingsProxy::Available()
{
    return RegistryKey(HKEY_CURRENT_USER, kKeyPath, KEY_QUERY_VALUE).isOpen();
}

void InternetSettingsProxy::Apply(const ProxySettings& proxy)
{
    // Checked before the key is opened, so a refused request changes nothing.
    if (proxy.mode == ProxyMode::Automatic && proxy.autoConfigUrl.isEmpty())
        throw PlatformError("Windows: the network's own discovery is switched in the connection "
                            "settings, which this program does not change");
    RegistryKey key(HKEY_CURRENT_USER, kKeyPath, KEY_SET_VALUE | KEY_QUERY_VALUE);
    if (!key.isOpen())
        throw PlatformError("Windows: the user's Internet Settings cannot be opened");
    const bool manual = proxy.mode == ProxyMode::Manual;
    Check(key.setNumber(kEnable, manual ? 1 : 0), kEnable);
    // In the other modes the server and the exceptions stay in the registry, where Read still
    // finds them while ProxyEnable is 0.
    if (manual) {
        Check(key.setText(kServer, ProxyServerList(proxy)), kServer);
        Check(key.setText(kOverride, proxy.directHosts.join(QLatin1Char(';'))), kOverride);
    }
    // A script address left behind would make Read report Automatic for a proxy that was switched
    // off, so the other modes remove it.
    if (proxy.mode == ProxyMode::Automatic)
        Check(key.setText(kScript, proxy.autoConfigUrl), kScript);
    else
        Check(key.remove(kScript), kScript);
    // Running programs read the settings again only when told.
    if (!tell_(INTERNET_OPTION_SETTINGS_CHANGED) || !tell_(INTERNET_OPTION_REFRESH))
        throw PlatformError(
            (QStringLiteral("Windows: running programs could not be told of the new proxy: ")
             + SystemMessage(GetLastError()))
                .toStdString());
}

std::optional<ProxySettings> InternetSettingsProxy::Read()
{
    // No result means that the key could not be opened. A value that is missing reads as 0 or as
    // empty text.
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath, KEY_QUERY_VALUE);
    if (!key.isOpen())
        return std::nullopt;
    ProxySettings proxy;
    proxy.autoConfigUrl = key.text(kScript).value_or(QString());
    // ProxyEnable is looked at first, so a manual proxy wins where a script address is set as
    // well.
    if (key.number(kEnable).value_or(0) != 0)
        proxy.mode = ProxyMode::Manual;
    else if (!proxy.autoConfigUrl.isEmpty())
        proxy.mode = ProxyMode::Automatic;
    ReadServers(key.text(kServer).value_or(QString()), proxy);
    const QString direct = key.text(kOverride).value_or(QString());
    // Splitting an empty text would give a list with one empty host.
    if (!direct.isEmpty())
        proxy.directHosts = direct.split(QLatin1Char(';'));
    return proxy;
}

} // namespace quillon
