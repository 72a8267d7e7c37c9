/*
 * Converts a profile's proxy keys to the desktop's settings and back, and compares two such
 * settings. Reading checks the direct hosts first, whatever the mode, then what the mode itself
 * needs; the first problem ends it with a message in place of settings. One protocol table drives
 * both the parsing of servers and the comparison, so both cover the same four fields.
 */
#include "engine/ProxyValues.h"

#include "lang/LangText.h"
#include "platform/ProxyServerList.h"

#include <QRegularExpression>
#include <QUrl>
#include <array>

namespace quillon {

namespace {

constexpr int kMaxPort = 65535;

// Pairs the name used in the stored text with the field it fills; names are lower case because
// ReadServers lowers its input before comparing.
struct Protocol {
    const char* name;
    ProxyServer ProxySettings::*server;
};
constexpr std::array kProtocols{
    Protocol{"http", &ProxySettings::http},
    Protocol{"https", &ProxySettings::https},
    Protocol{"ftp", &ProxySettings::ftp},
    Protocol{"socks", &ProxySettings::socks},
};

bool IsHostName(const QString& host)
{
    // The lookahead caps the whole name at 253 characters. Each label has 1 to 63 (two end
    // characters and up to 61 between) and cannot begin or end with a hyphen.
    static const QRegularExpression label(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return label.match(host).hasMatch();
}

bool IsIpv4Address(const QString& text)
{
    // Empty parts are kept by the split, so "10..0.1" has four parts and fails below, where the
    // empty one is no number.
    const QStringList octets = text.split(QLatin1Char('.'));
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        bool number = false;
        const int value = octet.toInt(&number);
        if (!number || octet.size() > 3 || value < 0 || value > 255)
            return false;
    }
    return true;
}

// QUrl knows IPv6's forms; the program takes nothing else from the network library.
bool IsIpv6Address(const QString& text)
{
    // Without a colon the text cannot be IPv6, and the brackets added below make the URL parser
    // judge it as an address, not as a name.
    if (text.isEmpty() || !text.contains(QLatin1Char(':')))
        return false;
    const QUrl url(QStringLiteral("http://[") + text + QStringLiteral("]/"), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool IsHost(const QString& host)
{
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        return IsIpv6Address(host.mid(1, host.size() - 2));
    return IsIpv4Address(host) || IsHostName(host) || IsIpv6Address(host);
}

// "host:port", an IPv6 address in brackets; none when either part is not valid.
std::optional<ProxyServer> ParseServer(const QString& text)
{
    // The last colon separates the port, so "[::1]:8080" splits into "[::1]" and 8080. A result of
    // -1 (no colon) or 0 (no host) is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QString host = text.left(colon).trimmed();
    bool number = false;
    const int port = text.mid(colon + 1).trimmed().toInt(&number);
    if (!number || port < 1 || port > kMaxPort || !IsHost(host))
        return std::nullopt;
    return ProxyServer{host, port};
}

// A host the desktops send directly: a name or address, with a leading "*." or a "/prefix",
// or Windows' "<local>".
bool IsDirectHost(const QString& entry)
{
    if (entry == QLatin1String("<local>"))
        return true;
    QString host = entry;
    // The wildcard is taken off before the check, so "*.example.org" is judged as "example.org".
    if (host.startsWith(QLatin1String("*.")))
        host = host.mid(2);
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        bool number = false;
        const int prefix = host.mid(slash + 1).toInt(&number);
        host = host.left(slash);
        const bool ipv4 = IsIpv4Address(host);
        if (!number || prefix < 0 || prefix > (ipv4 ? 32 : 128) || !(ipv4 || IsIpv6Address(host)))
            return false;
    }
    return IsHost(host);
}

bool IsScriptAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.path().contains(QLatin1Char(' ')))
        return false;
    // A file address needs a path but no host; the web schemes below need a host, and their path
    // may be empty.
    if (scheme == QLatin1String("file"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Returns an empty string on success, else the message. Text without "=" is one server for every
// protocol; otherwise it is a list such as "http=proxy:3128;https=proxy:3129". On failure PROXY
// may already be partly filled, so the caller must drop it, as ReadProfileProxy does.
QString ReadServers(const QString& text, ProxySettings& proxy)
{
    if (!text.contains(QLatin1Char('='))) {
        const std::optional<ProxyServer> server = ParseServer(text);
        if (!server)
            return LangText(Text::ProxyServerInvalid).arg(text);
        proxy.sameForAll = true;
        // All four fields are filled as well as the flag, so code that reads a single protocol's
        // field finds the shared server too.
        for (const Protocol& protocol : kProtocols)
            proxy.*protocol.server = *server;
        return {};
    }
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString name = part.left(equals).trimmed().toLower();
        const Protocol* protocol = nullptr;
        for (const Protocol& known : kProtocols) {
            if (name == QLatin1String(known.name))
                protocol = &known;
        }
        const std::optional<ProxyServer> server = ParseServer(part.mid(equals + 1));
        // In a part without "=" the position is -1, which makes the name and the server text both
        // the whole part; the first test refuses it. When a protocol is named twice, the later
        // server replaces the earlier one.
        if (equals < 0 || protocol == nullptr || !server)
            return LangText(Text::ProxyServerInvalid).arg(part.trimmed());
        proxy.*protocol->server = *server;
    }
    return {};
}

} // namespace

std::variant<ProxySettings, QString> ReadProfileProxy(const ProfileProxy& stored)
{
    ProxySettings proxy;
    // Checked before the mode is looked at, so a bad entry refuses the profile even when the mode
    // is 0 or 2. Blank entries, as in "a; ;b", are skipped.
    for (const QString& entry : stored.directHosts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString host = entry.trimmed();
        if (host.isEmpty())
            continue;
        if (!IsDirectHost(host))
            return LangText(Text::ProxyBypassInvalid).arg(host);
        proxy.directHosts.append(host);
    }
    switch (stored.mode) {
    case 0:
        proxy.mode = ProxyMode::None;
        return proxy;
    case 1: {
        proxy.mode = ProxyMode::Manual;
        const QString servers = stored.servers.trimmed();
        if (servers.isEmpty())
            return LangText(Text::ProxyManualNeedsServer);
        const QString problem = ReadServers(servers, proxy);
        if (!problem.isEmpty())
            return problem;
        return proxy;
    }
    case 2:
        proxy.mode = ProxyMode::Automatic;
        proxy.autoConfigUrl = stored.autoConfigUrl.trimmed();
        // An empty address is accepted in this mode; only one that is filled in has to be a valid
        // script address.
        if (!proxy.autoConfigUrl.isEmpty() && !IsScriptAddress(proxy.autoConfigUrl))
            return LangText(Text::ProxyAutoConfigNotUrl).arg(proxy.autoConfigUrl);
        return proxy;
    default:
        return LangText(Text::ProxyModeUnknown).arg(stored.mode);
    }
}

// The inverse of ReadProfileProxy: the mode's number must be one its switch reads back as the same
// mode. Direct hosts are stored in every mode, the address and the servers only in the mode that
// uses them.
ProfileProxy StoredProfileProxy(const ProxySettings& proxy)
{
    ProfileProxy stored;
    stored.mode = static_cast<int>(proxy.mode);
    stored.directHosts = proxy.directHosts.join(QLatin1Char(';'));
    if (proxy.mode == ProxyMode::Automatic)
        stored.autoConfigUrl = proxy.autoConfigUrl;
    if (proxy.mode == ProxyMode::Manual)
        stored.servers = ProxyServerList(proxy);
    return stored;
}

bool SameEffect(const ProxySettings& a, const ProxySettings& b)
{
    if (a.mode != b.mode)
        return false;
    switch (a.mode) {
    case ProxyMode::None:
        return true;
    case ProxyMode::Automatic:
        return a.autoConfigUrl == b.autoConfigUrl;
    case ProxyMode::Manual:
        break;
    }
    // Reached only in manual mode. The lists are compared in order, so the same hosts in another
    // order count as different.
    if (a.directHosts != b.directHosts)
        return false;
    for (const Protocol& protocol : kProtocols) {
        // A shared server is read from the http field, so one proxy:3128 for all equals a list
        // that names proxy:3128 under each of the four protocols.
        const ProxyServer& ours = a.sameForAll ? a.http : a.*protocol.server;
        const ProxyServer& theirs = b.sameForAll ? b.http : b.*protocol.server;
        if (ours != theirs)
            return false;
    }
    return true;
}

} // namespace quillon
