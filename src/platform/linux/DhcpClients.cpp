#include "platform/linux/DhcpClients.h"

#include "platform/linux/AtomicFile.h"
#include "platform/linux/DetachedProcess.h"
#include "platform/linux/Ipv4Text.h"

#include <QDir>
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

// The order is the preference, as program() takes the first one installed. IsClientOf() also
// compares process names with this list. A name added here would get the udhcpc arguments in
// start() unless it has a branch of its own.
const QStringList kClientNames{QStringLiteral("dhclient"), QStringLiteral("dhcpcd"),
                               QStringLiteral("udhcpc")};

// System programs live in sbin, which a normal user's PATH often lacks.
const QStringList kSystemFolders{QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/sbin"),
                                 QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                 QStringLiteral("/bin")};

QString Installed(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, kSystemFolders) : onPath;
}

// "net:[4026531840]", or "" when the process is not ours to look into.
QByteArray NetworkNamespaceOf(const QString& pid)
{
    char target[64];
    const ssize_t length = ::readlink(QStringLiteral("/proc/%1/ns/net").arg(pid).toLatin1().constData(),
                                      target, sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

// Outside the initial user namespace (a sandbox, a container) the processes we cannot look into
// belong to other namespaces; on the host they are the system's own (root's dhclient).
bool InInitialUserNamespace()
{
    QByteArray map;
    ReadWholeFile(QStringLiteral("/proc/self/uid_map"), map);
    // The initial namespace maps the whole id range onto itself in one line. simplified() reduces
    // the padded columns to single blanks so that the comparison can be exact.
    return map.simplified() == "0 0 4294967295";
}

QStringList CommandLineOf(const QString& pid)
{
    QByteArray raw;
    if (ReadWholeFile(QStringLiteral("/proc/%1/cmdline").arg(pid), raw) != 0 || raw.isEmpty())
        return {};
    // Each argument in cmdline ends with a null byte. Dropping the last one keeps split() from
    // adding an empty argument: "dhclient\0eth0\0" becomes two entries, not three.
    if (raw.endsWith('\0'))
        raw.chop(1);
    QStringList arguments;
    for (const QByteArray& part : raw.split('\0'))
        arguments << QString::fromLocal8Bit(part);
    return arguments;
}

bool Gone(pid_t pid)
{
    // Signal 0 only probes. EPERM means the process exists but belongs to someone else, so ESRCH
    // alone counts as gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QByteArray stat;
    ReadWholeFile(QStringLiteral("/proc/%1/stat").arg(pid), stat);
    // The state letter follows the command name, which may itself contain blanks and parentheses,
    // hence the search for the last ')'. In "812 (dhclient) Z 1" it is at 13 and the state at 15.
    // A zombie counts as gone: it has ended, yet still answers kill() until its parent collects
    // it.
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
    // One more look, for a process that ended during the last sleep.
    return Gone(pid);
}

} // namespace

bool DhcpClientProcess::manages(const QString& interfaceName) const
{
    // Skips the program name, so arguments must not be empty. Names are compared whole: a client
    // of eth01 is not taken for one of eth0. A separate "-i eth0" matches through the bare name,
    // "-ieth0" through the second form.
    return std::any_of(arguments.begin() + 1, arguments.end(), [&](const QString& argument) {
        return argument == interfaceName || argument == QStringLiteral("-i") + interfaceName
            || argument == QStringLiteral("--interface=") + interfaceName;
    });
}

DhcpClientScan::DhcpClientScan()
{
    // A client of the same interface name in another network namespace is not ours to report.
    const QByteArray ownNamespace = NetworkNamespaceOf(QStringLiteral("self"));
    const bool unknownIsOurs = InInitialUserNamespace();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&numeric));
        if (!numeric)
            continue;
        const QStringList arguments = CommandLineOf(entry);
        if (arguments.isEmpty() || !kClientNames.contains(QFileInfo(arguments.first()).fileName()))
            continue;
        const QByteArray space = NetworkNamespaceOf(entry);
        if (space.isEmpty() ? !unknownIsOurs : space != ownNamespace)
            continue;
        processes_.push_back({pid, arguments});
    }
}

bool DhcpClientScan::managesLink(const QString& interfaceName) const
{
    return !managersOf(interfaceName).empty();
}

std::vector<pid_t> DhcpClientScan::managersOf(const QString& interfaceName) const
{
    std::vector<pid_t> pids;
    for (const DhcpClientProcess& process : processes_)
        if (process.manages(interfaceName))
            pids.push_back(process.pid);
    return pids;
}

DhcpClients::DhcpClients(QString runtimeFolder)
    : runtimeFolder_(std::move(runtimeFolder))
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

ResultCode DhcpClients::start(const QString& interfaceName) const
{
    if (DhcpClientScan().managesLink(interfaceName))
        return rc::Done;
    const auto [path, client] = program();
    if (path.isEmpty())
        return rc::DHCPServiceFailed;
    // Each runs in the foreground of its own detached session: we know its pid at once and
    // nothing waits for the first lease.
    QStringList arguments;
    if (client == QLatin1String("dhclient")) {
        arguments << QStringLiteral("-4") << QStringLiteral("-d")
                  << QStringLiteral("-pf") << stateFile(client, interfaceName, QStringLiteral("pid"))
                  << QStringLiteral("-lf") << stateFile(client, interfaceName, QStringLiteral("leases"))
                  << interfaceName;
    } else if (client == QLatin1String("dhcpcd")) {
        arguments << QStringLiteral("-4") << QStringLiteral("-B") << interfaceName;
    } else {
        arguments << QStringLiteral("-f") << QStringLiteral("-i") << interfaceName;
        if (!runtimeFolder_.isEmpty())
            arguments << QStringLiteral("-p") << stateFile(client, interfaceName, QStringLiteral("pid"));
    }
    return SpawnDetached(path, arguments) ? rc::Done : rc::DHCPServiceFailed;
}

ResultCode DhcpClients::stop(const QString& interfaceName) const
{
    for (const pid_t pid : DhcpClientScan().managersOf(interfaceName)) {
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
    return rc::Done;
}

QStringList DhcpClients::leaseNameServers(const QString& interfaceName) const
{
    if (runtimeFolder_.isEmpty())
        return {};
    QByteArray leases;
    ReadWholeFile(stateFile(QStringLiteral("dhclient"), interfaceName, QStringLiteral("leases")), leases);
    static const QRegularExpression option(
        QStringLiteral("option\\s+domain-name-servers\\s+([0-9.,\\s]+);"));
    QStringList servers;
    auto matches = option.globalMatch(QString::fromLatin1(leases));
    while (matches.hasNext()) {
        servers.clear();
        for (const QString& server : matches.next().captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (ParseIpv4(server.trimmed()))
                servers << server.trimmed();
    }
    return servers;
}

QString DhcpClients::stateFile(const QString& client, const QString& interfaceName,
                               const QString& suffix) const
{
    // For example <folder>/dhclient-eth0.pid. An empty folder would give a path in the root
    // directory, so callers rule that out before using the file.
    return runtimeFolder_ + QLatin1Char('/') + client + QLatin1Char('-') + interfaceName
        + QLatin1Char('.') + suffix;
}

} // namespace quillon
