/*
 * Puts a starting state into smb.conf, the host name and a private cupsd's queues, and later reads
 * the machine's state back from there and from the kernel's tables for the link. Both directions
 * go through command line tools and plain text, with one line parser serving smb.conf and lpstat
 * output alike. Reading fills a BackendState in place and leaves DNS, DHCP and IPv6 to the calling
 * fixture. Printers have their own entry point because a fixture may have to start cupsd before it
 * enters its namespaces.
 */
#include "MachineFiles.h"

#include "KernelState.h"
#include "NetSandbox.h"

#include <QFile>
#include <QRegularExpression>

#include <climits>
#include <unistd.h>

namespace quillon::contract {

namespace {

using test::NetSandbox;
using test::Tool;

const QString kSmbConf = QStringLiteral("/etc/samba/smb.conf");

QString Lpstat(const QString& option)
{
    return Tool({QStringLiteral("lpstat"), option});
}

} // namespace

QString PrefixForm(const IpAddress& address)
{
    return QStringLiteral("%1/%2").arg(address.address).arg(address.prefixLength);
}

QStringList ValuesOf(const QString& text, const QString& pattern)
{
    // The pattern goes into the expression unescaped, so callers put the separator in it, as in
    // "wins server\\s*=". An empty pattern yields each nonblank line trimmed, which is how `lpstat
    // -e` output becomes the printer names.
    QStringList values;
    const QRegularExpression line(QStringLiteral("^\\s*%1\\s*(.*?)\\s*$").arg(pattern),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(text); match.hasNext();)
        if (const QString value = match.next().captured(1); !value.isEmpty())
            values << value;
    return values;
}

void WriteMachineFiles(const BackendState& s)
{
    Tool({"mkdir", "-p", "/etc/samba"});
    QByteArray smbConf = "[global]\n   workgroup = " + s.workgroup.toUtf8() + '\n';
    if (!s.winsServers.isEmpty())
        smbConf += "   wins server = " + s.winsServers.join(' ').toUtf8() + '\n';
    NetSandbox::writeFile(kSmbConf, smbConf);

    NetSandbox::writeFile(QStringLiteral("/etc/hostname"), s.hostName.toUtf8() + '\n');
    Tool({"hostname", s.hostName});
}

void ReadMachineState(const QString& link, BackendState& s)
{
    if (QFile::exists(QStringLiteral("/sys/class/net/") + link)) {
        // "10.0.0.5/24 brd 10.0.0.255" and "10.0.0.1 metric 2".
        for (const QString& address : test::KernelAddresses(link)) {
            const QString local = address.section(QLatin1Char(' '), 0, 0);
            s.adapter.addresses.push_back({local.section(QLatin1Char('/'), 0, 0),
                                           local.section(QLatin1Char('/'), 1, 1).toInt()});
        }
        for (const QString& route : test::KernelDefaultRoutes(link))
            s.adapter.gateways.push_back({route.section(QLatin1Char(' '), 0, 0),
                                          route.section(QLatin1Char(' '), 2, 2).toUInt()});
    }
    const QString smbConf = NetSandbox::readFile(kSmbConf);
    const QString wins = ValuesOf(smbConf, QStringLiteral("wins server\\s*=")).value(0);
    s.winsServers = wins.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    s.workgroup = ValuesOf(smbConf, QStringLiteral("workgroup\\s*=")).value(0);

    // The call is given one byte less than the zeroed array holds, so the name stays terminated
    // even if it is cut off.
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    s.hostName = QString::fromUtf8(name);
    if (qEnvironmentVariableIsSet("CUPS_SERVER")) {
        s.printers = ValuesOf(Lpstat(QStringLiteral("-e")), QString());
        s.defaultPrinter =
            ValuesOf(Lpstat(QStringLiteral("-d")), QStringLiteral("system default destination:"))
                .value(0);
    }
}

void StartPrinters(const BackendState& s, std::unique_ptr<test::PrivateCupsd>& cups)
{
    if (s.printers.isEmpty())
        return;
    // GTEST_SKIP and ASSERT_TRUE return from this function only, so a caller that must stop has to
    // check the test's state afterwards.
    if (::geteuid() != 0)
        GTEST_SKIP() << "cupsd needs root to run jobs as lp";
    cups = std::make_unique<test::PrivateCupsd>();
    ASSERT_TRUE(cups->running()) << cups->diagnostics();
    for (const QString& printer : s.printers)
        Tool({"lpadmin", "-p", printer, "-E", "-v", "file:///dev/null"});
    if (!s.defaultPrinter.isEmpty())
        Tool({"lpadmin", "-d", s.defaultPrinter});
}

} // namespace quillon::contract
