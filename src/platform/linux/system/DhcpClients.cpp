#include "platform/linux/system/DhcpClients.h"

#include "platform/linux/system/AtomicFile.h"
#include "platform/linux/system/DetachedProcess.h"
#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace quillon {

namespace {

const QStringList kClientNames{QStringLiteral("dhclient"), QStringLiteral("dhcpcd"),
                               QStringLiteral("udhcpc")};

// Only the system's own folders, never PATH: as root (the apply helper) a client found on a
// PATH that someone else set would run their program.
const QStringList kSystemFolders{QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/sbin"),
                                 QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                 QStringLiteral("/bin")};

QString Installed(const QString& name)
{
    return QStandardPaths::findExecutable(name, kSystemFolders);
}

// "net:[4026531840]", or "" when the process is not ours to look into.
QByteArray NetworkNamespaceOf(const QString& pid)
{
    char target[64];
    const ssize_t length = ::readlink(
        QStringLiteral("/proc/%1/ns/net").arg(pid).toLatin1().constData(), target, sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

// Outside the initial user namespace (a sandbox, a container) the processes we cannot look into
// belong to other namespaces; on the host they are the system's own (root's dhclient).
bool InInitialUserNamespace()
{
    QByteArray map;
    ReadWholeFile(QStringLiteral("/proc/self/uid_map"), map);
    return map.simplified() == "0 0 4294967295";
}

QStringList CommandLineOf(const QString& pid)
{
    QByteArray raw;
    if (ReadWholeFile(QStringLiteral("/proc/%1/cmdline").arg(pid), raw) != 0 || raw.isEmpty())
        return {};
    if (raw.endsWith('\0'))
        raw.chop(1);
    QStringList arguments;
    for (const QByteArray& part : raw.split('\0'))
        arguments << QString::fromLocal8Bit(part);
    return arguments;
}

// Our name for the files of a link's DHCPv6 dhclient, beside those of its IPv4 client.
const QString kDhcpv6Client = QStringLiteral("dhclient6");

// Where DHCPv6 clients keep their pid files: ours, then those of ifupdown and dhcpcd.
QStringList Ipv6PidFileCandidates(const QString& runtimeFolder, const QString& link)
{
    QStringList files;
    for (const QString& folder : {runtimeFolder, QStringLiteral("/run/quillon")})
        if (!folder.isEmpty())
            files << folder + QLatin1Char('/') + kDhcpv6Client + QLatin1Char('-') + link
                    + QStringLiteral(".pid");
    files << QStringLiteral("/run/dhclient6.%1.pid").arg(link)
          << QStringLiteral("/run/dhclient6-%1.pid").arg(link)
          << QStringLiteral("/run/dhclient6.pid")
          << QStringLiteral("/run/dhcpcd/%1-6.pid").arg(link)
          << QStringLiteral("/run/dhcpcd-%1-6.pid").arg(link);
    files.removeDuplicates();
    return files;
}

// Where DHCP clients keep their pid files: ours, then those of ifupdown, dhcpcd and a plain
// `dhclient <if>`. A pid counts only while that process is a DHCP client of the link and the
// family in this network namespace, so stale files and reused pids are never taken for a client.
QStringList PidFileCandidates(const QString& runtimeFolder, const QString& link, DhcpFamily family)
{
    if (family == DhcpFamily::Ipv6)
        return Ipv6PidFileCandidates(runtimeFolder, link);
    QStringList files;
    for (const QString& folder : {runtimeFolder, QStringLiteral("/run/quillon")})
        if (!folder.isEmpty())
            for (const QString& client : kClientNames)
                files << folder + QLatin1Char('/') + client + QLatin1Char('-') + link
                        + QStringLiteral(".pid");
    files << QStringLiteral("/run/dhclient.%1.pid").arg(link)
          << QStringLiteral("/run/dhclient-%1.pid").arg(link) << QStringLiteral("/run/dhclient.pid")
          << QStringLiteral("/run/udhcpc.%1.pid").arg(link)
          << QStringLiteral("/run/dhcpcd/%1-4.pid").arg(link)
          << QStringLiteral("/run/dhcpcd/%1.pid").arg(link)
          << QStringLiteral("/run/dhcpcd-%1-4.pid").arg(link)
          << QStringLiteral("/run/dhcpcd-%1.pid").arg(link);
    files.removeDuplicates();
    return files;
}

std::optional<pid_t> PidIn(const QString& file)
{
    QByteArray text;
    if (ReadWholeFile(file, text) != 0)
        return std::nullopt;
    bool number = false;
    const int pid = text.trimmed().toInt(&number);
    if (!number || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool InThisNetworkNamespace(pid_t pid)
{
    static const bool unknownIsOurs = InInitialUserNamespace();
    const QByteArray space = NetworkNamespaceOf(QString::number(pid));
    return space.isEmpty() ? unknownIsOurs : space == NetworkNamespaceOf(QStringLiteral("self"));
}

bool IsClientOf(pid_t pid, const QString& link, DhcpFamily family)
{
    const DhcpClientProcess process{pid, CommandLineOf(QString::number(pid))};
    return !process.arguments.isEmpty()
        && kClientNames.contains(QFileInfo(process.arguments.first()).fileName())
        && process.manages(link) && process.family() == family && InThisNetworkNamespace(pid);
}

// The values of the last match of `pattern` in a lease file, where dhclient appends each new
// lease: its first capture split at commas and trimmed.
QStringList LastListOption(const QString& leaseFile, const QRegularExpression& pattern)
{
    QByteArray leases;
    ReadWholeFile(leaseFile, leases);
    QStringList values;
    auto matches = pattern.globalMatch(QString::fromLatin1(leases));
    while (matches.hasNext()) {
        values.clear();
        for (const QString& value :
             matches.next().captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << value.trimmed();
    }
    return values;
}

bool Gone(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QByteArray stat;
    ReadWholeFile(QStringLiteral("/proc/%1/stat").arg(pid), stat);
    const qsizetype end = stat.lastIndexOf(')');
    return end >= 0 && stat.size() > end + 2 && stat[end + 2] == 'Z';
}

bool WaitUntilGone(pid_t pid, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (Gone(pid))
            return true;
        QThread::msleep(10);
    }
    return Gone(pid);
}

} // namespace

bool DhcpClientProcess::manages(const QString& interfaceName) const
{
    return std::any_of(arguments.begin() + 1, arguments.end(), [&](const QString& argument) {
        return argument == interfaceName || argument == QStringLiteral("-i") + interfaceName
            || argument == QStringLiteral("--interface=") + interfaceName;
    });
}

DhcpFamily DhcpClientProcess::family() const
{
    return arguments.contains(QStringLiteral("-6")) ? DhcpFamily::Ipv6 : DhcpFamily::Ipv4;
}

DhcpClients::DhcpClients(QString runtimeFolder) : runtimeFolder_(std::move(runtimeFolder))
{
}

bool DhcpClients::installed() const
{
    return !program().first.isEmpty();
}

std::pair<QString, QString> DhcpClients::program() const
{
    for (const QString& client : kClientNames) {
        // dhclient must keep its lease file with us: its own folder may not be writable.
        if (client == QLatin1String("dhclient") && runtimeFolder_.isEmpty())
            continue;
        if (const QString path = Installed(client); !path.isEmpty())
            return {path, client};
    }
    return {};
}

std::vector<pid_t> DhcpClients::managersOf(const QString& interfaceName) const
{
    return managersOf(interfaceName, DhcpFamily::Ipv4);
}

std::vector<pid_t> DhcpClients::managersOf(const QString& interfaceName, DhcpFamily family) const
{
    std::vector<pid_t> pids;
    for (const QString& file : PidFileCandidates(runtimeFolder_, interfaceName, family)) {
        const auto pid = PidIn(file);
        if (pid && std::find(pids.begin(), pids.end(), *pid) == pids.end()
            && IsClientOf(*pid, interfaceName, family))
            pids.push_back(*pid);
    }
    return pids;
}

bool DhcpClients::manages(const QString& interfaceName) const
{
    return !managersOf(interfaceName).empty();
}

ResultCode DhcpClients::start(const QString& interfaceName) const
{
    if (manages(interfaceName))
        return rc::Done;
    const auto [path, client] = program();
    if (path.isEmpty())
        return rc::DHCPServiceFailed;
    // Each runs in the foreground of its own detached session: we know its pid at once and
    // nothing waits for the first lease.
    const QString pidFile = stateFile(client, interfaceName, QStringLiteral("pid"));
    QStringList arguments;
    if (client == QLatin1String("dhclient")) {
        arguments << QStringLiteral("-4") << QStringLiteral("-d") << QStringLiteral("-pf")
                  << pidFile << QStringLiteral("-lf")
                  << stateFile(client, interfaceName, QStringLiteral("leases")) << interfaceName;
    } else if (client == QLatin1String("dhcpcd")) {
        arguments << QStringLiteral("-4") << QStringLiteral("-B") << interfaceName;
    } else {
        arguments << QStringLiteral("-f") << QStringLiteral("-i") << interfaceName;
    }
    const auto pid = SpawnDetached(path, arguments);
    if (!pid)
        return rc::DHCPServiceFailed;
    // Our own record of the client, whatever the client itself writes.
    if (!runtimeFolder_.isEmpty())
        ReplaceFileAtomically(pidFile, QByteArray::number(*pid) + '\n');
    return rc::Done;
}

ResultCode DhcpClients::stop(const QString& interfaceName) const
{
    return stop(interfaceName, DhcpFamily::Ipv4);
}

ResultCode DhcpClients::stop(const QString& interfaceName, DhcpFamily family) const
{
    for (const pid_t pid : managersOf(interfaceName, family)) {
        if (::kill(pid, SIGTERM) != 0) {
            if (errno == ESRCH)
                continue;
            return errno == EPERM ? rc::AccessDenied : rc::UnknownFailure;
        }
        if (!WaitUntilGone(pid, 3000)) {
            ::kill(pid, SIGKILL);
            WaitUntilGone(pid, 1000);
        }
    }
    if (runtimeFolder_.isEmpty())
        return rc::Done;
    if (family == DhcpFamily::Ipv6)
        QFile::remove(stateFile(kDhcpv6Client, interfaceName, QStringLiteral("pid")));
    else
        for (const QString& client : kClientNames)
            QFile::remove(stateFile(client, interfaceName, QStringLiteral("pid")));
    return rc::Done;
}

bool DhcpClients::managesIpv6(const QString& interfaceName) const
{
    return !managersOf(interfaceName, DhcpFamily::Ipv6).empty();
}

ResultCode DhcpClients::startIpv6(const QString& interfaceName, Dhcpv6Kind kind) const
{
    if (managesIpv6(interfaceName))
        return rc::Done;
    const QString path = Installed(QStringLiteral("dhclient"));
    if (path.isEmpty() || runtimeFolder_.isEmpty())
        return rc::DHCPServiceFailed;
    const QString pidFile = stateFile(kDhcpv6Client, interfaceName, QStringLiteral("pid"));
    QStringList arguments{QStringLiteral("-6"), QStringLiteral("-d")};
    if (kind == Dhcpv6Kind::Stateless)
        arguments << QStringLiteral("-S");
    arguments << QStringLiteral("-pf") << pidFile << QStringLiteral("-lf")
              << stateFile(kDhcpv6Client, interfaceName, QStringLiteral("leases")) << interfaceName;
    const auto pid = SpawnDetached(path, arguments);
    if (!pid)
        return rc::DHCPServiceFailed;
    ReplaceFileAtomically(pidFile, QByteArray::number(*pid) + '\n');
    return rc::Done;
}

ResultCode DhcpClients::stopIpv6(const QString& interfaceName) const
{
    return stop(interfaceName, DhcpFamily::Ipv6);
}

QStringList DhcpClients::ipv6LeaseNameServers(const QString& interfaceName) const
{
    if (runtimeFolder_.isEmpty())
        return {};
    static const QRegularExpression option(
        QStringLiteral("option\\s+dhcp6\\.name-servers\\s+([^;]+);"));
    QStringList servers;
    for (const QString& server :
         LastListOption(stateFile(kDhcpv6Client, interfaceName, QStringLiteral("leases")), option))
        if (const auto usable = UsableIpv6Address(server))
            servers << *usable;
    return servers;
}

QStringList DhcpClients::leaseNameServers(const QString& interfaceName) const
{
    if (runtimeFolder_.isEmpty())
        return {};
    static const QRegularExpression option(
        QStringLiteral("option\\s+domain-name-servers\\s+([0-9.,\\s]+);"));
    QStringList servers;
    for (const QString& server : LastListOption(
             stateFile(QStringLiteral("dhclient"), interfaceName, QStringLiteral("leases")),
             option))
        if (ParseIpv4(server))
            servers << server;
    return servers;
}

QString DhcpClients::leaseOption(const QString& interfaceName, const QString& option) const
{
    if (runtimeFolder_.isEmpty())
        return {};
    QByteArray leases;
    ReadWholeFile(stateFile(QStringLiteral("dhclient"), interfaceName, QStringLiteral("leases")),
                  leases);
    const QRegularExpression line(
        QStringLiteral("option\\s+%1\\s+\"?([^\";]*)\"?;").arg(QRegularExpression::escape(option)));
    QString value;
    auto matches = line.globalMatch(QString::fromUtf8(leases));
    while (matches.hasNext())
        value = matches.next().captured(1).trimmed();
    return value;
}

QString DhcpClients::stateFile(const QString& client, const QString& interfaceName,
                               const QString& suffix) const
{
    return runtimeFolder_ + QLatin1Char('/') + client + QLatin1Char('-') + interfaceName
        + QLatin1Char('.') + suffix;
}

} // namespace quillon
