#include "platform/desktop/KioProxy.h"

#include "platform/PlatformError.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>
#include <vector>

namespace quillon::kio_proxy {

namespace {

const QString kSection = QStringLiteral("[Proxy Settings]");

// KIO's ProxyType: none, manual, a configuration script, discovery (WPAD).
enum KioProxyType { kNone = 0, kManual = 1, kScript = 2, kDiscovery = 3 };

using Entries = std::vector<std::pair<QString, QString>>;

QString ServerText(const QString& scheme, const ProxyServer& server)
{
    if (server.host.isEmpty())
        return {};
    return scheme + QStringLiteral("://") + server.host + QLatin1Char(' ')
        + QString::number(server.port);
}

// Both forms KIO writes: "scheme://host port" and "scheme://host:port".
ProxyServer ParseServer(QString text)
{
    const int schemeEnd = text.indexOf(QStringLiteral("://"));
    if (schemeEnd >= 0)
        text = text.mid(schemeEnd + 3);
    text = text.trimmed();
    int split = text.lastIndexOf(QLatin1Char(' '));
    if (split < 0 && !text.endsWith(QLatin1Char(']')))
        split = text.lastIndexOf(QLatin1Char(':'));
    if (split < 0)
        return {text, 0};
    return {text.left(split).trimmed(), text.mid(split + 1).toInt()};
}

Entries EntriesOf(const ProxySettings& proxy)
{
    int type = kNone;
    if (proxy.mode == ProxyMode::Manual)
        type = kManual;
    else if (proxy.mode == ProxyMode::Automatic)
        type = proxy.autoConfigUrl.isEmpty() ? kDiscovery : kScript;
    const QString scheme = QStringLiteral("http");
    return {
        {QStringLiteral("ProxyType"), QString::number(type)},
        {QStringLiteral("httpProxy"), ServerText(scheme, proxy.http)},
        {QStringLiteral("httpsProxy"), ServerText(scheme, proxy.https)},
        {QStringLiteral("ftpProxy"), ServerText(scheme, proxy.ftp)},
        {QStringLiteral("socksProxy"), ServerText(QStringLiteral("socks"), proxy.socks)},
        {QStringLiteral("NoProxyFor"), proxy.directHosts.join(QLatin1Char(','))},
        {QStringLiteral("Proxy Config Script"), proxy.autoConfigUrl},
    };
}

QStringList ReadLines()
{
    QFile file(ConfigPath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(
            QStringLiteral("KDE: %1 cannot be read: %2").arg(file.fileName(), file.errorString())
                .toStdString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString KeyOf(const QString& line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

// The lines of the proxy section, without its heading: [first, end).
std::pair<qsizetype, qsizetype> SectionRange(const QStringList& lines)
{
    const qsizetype heading = lines.indexOf(kSection);
    if (heading < 0)
        return {-1, -1};
    qsizetype end = heading + 1;
    while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    return {heading + 1, end};
}

void NotifyRunningPrograms()
{
    QDBusMessage reparse = QDBusMessage::createSignal(
        QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"),
        QStringLiteral("reparseSlaveConfiguration"));
    reparse << QString();
    if (!QDBusConnection::sessionBus().send(reparse))
        throw PlatformError("KDE: the session bus took no notice of the new proxy");
}

} // namespace

QString ConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kioslaverc");
}

bool Available()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
               .split(QLatin1Char(':'))
               .contains(QStringLiteral("KDE"))
        || QFile::exists(ConfigPath());
}

void Write(const ProxySettings& proxy)
{
    QStringList lines = ReadLines();
    auto [first, end] = SectionRange(lines);
    if (first < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(kSection);
        first = end = lines.size();
    }
    for (const auto& [key, value] : EntriesOf(proxy)) {
        const QString line = key + QLatin1Char('=') + value;
        qsizetype at = first;
        while (at < end && KeyOf(lines.at(at)) != key)
            ++at;
        if (at < end) {
            lines[at] = line;
        } else {
            lines.insert(end, line);
            ++end;
        }
    }
    QDir().mkpath(QFileInfo(ConfigPath()).absolutePath());
    QSaveFile file(ConfigPath());
    if (!file.open(QIODevice::WriteOnly)
        || file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !file.commit())
        throw PlatformError(QStringLiteral("KDE: %1 cannot be replaced: %2")
                                .arg(ConfigPath(), file.errorString())
                                .toStdString());
    NotifyRunningPrograms();
}

ProxySettings Read()
{
    const QStringList lines = ReadLines();
    const auto [first, end] = SectionRange(lines);
    const auto value = [&](const QString& key) {
        for (qsizetype at = first; at >= 0 && at < end; ++at) {
            if (KeyOf(lines.at(at)) == key)
                return lines.at(at).mid(lines.at(at).indexOf(QLatin1Char('=')) + 1).trimmed();
        }
        return QString();
    };
    ProxySettings proxy;
    const int type = value(QStringLiteral("ProxyType")).toInt();
    proxy.mode = type == kManual                        ? ProxyMode::Manual
        : (type == kScript || type == kDiscovery) ? ProxyMode::Automatic
                                                  : ProxyMode::None;
    if (type == kScript)
        proxy.autoConfigUrl = value(QStringLiteral("Proxy Config Script"));
    proxy.http = ParseServer(value(QStringLiteral("httpProxy")));
    proxy.https = ParseServer(value(QStringLiteral("httpsProxy")));
    proxy.ftp = ParseServer(value(QStringLiteral("ftpProxy")));
    proxy.socks = ParseServer(value(QStringLiteral("socksProxy")));
    const QString direct = value(QStringLiteral("NoProxyFor"));
    if (!direct.isEmpty())
        proxy.directHosts = direct.split(QLatin1Char(','));
    return proxy;
}

} // namespace quillon::kio_proxy
