// The contract against the Linux backend: every case runs in a private machine of its own (user,
// mount, network and UTS namespaces, two veth pairs), the adapter under test is qa0, a DHCP
// server answers behind qb0 when a case asks for one, and cases with printers get a private
// cupsd. The state is read from the kernel (`ip`), resolv.conf, smb.conf, the host name and
// `lpstat`, never through the backend.
#include "BackendFixture.h"

#include "DhcpPeer.h"
#include "KernelState.h"
#include "NetSandbox.h"
#include "PrivateCupsd.h"

#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/LinuxPlatform.h"

#include <QFile>
#include <QRegularExpression>

#include <climits>
#include <unistd.h>

namespace quillon::contract {

const char* const kBackendName = "linux";

namespace {

using test::DhcpPeer;
using test::NetSandbox;
using test::PrivateCupsd;
using test::PrivateNetwork;
using test::Tool;

const QString kLink = QStringLiteral("qa0");
const QString kResolvConf = QStringLiteral("/etc/resolv.conf");
const QString kSmbConf = QStringLiteral("/etc/samba/smb.conf");

QString MaskOf(int prefixLength)
{
    const std::uint32_t bits = prefixLength == 0 ? 0u : ~0u << (32 - prefixLength);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(bits >> 24)
        .arg((bits >> 16) & 0xff)
        .arg((bits >> 8) & 0xff)
        .arg(bits & 0xff);
}

int PrefixOf(const QString& mask)
{
    int prefixLength = 0;
    for (const QString& octet : mask.split(QLatin1Char('.')))
        prefixLength += __builtin_popcount(octet.toUInt());
    return prefixLength;
}

// The values of lines "<key> <value>" (resolv.conf) or "<key> = <value>" (smb.conf).
QStringList ValuesOf(const QString& text, const QString& pattern)
{
    QStringList values;
    const QRegularExpression line(QStringLiteral("^\\s*%1\\s*(.*?)\\s*$").arg(pattern),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(text); match.hasNext();)
        if (const QString value = match.next().captured(1); !value.isEmpty())
            values << value;
    return values;
}

QString Lpstat(const QString& option)
{
    return Tool({QStringLiteral("lpstat"), option});
}

void WriteStart(const BackendState& s)
{
    for (const QString& address : s.addresses)
        Tool({"ip", "addr", "add",
              QStringLiteral("%1/%2").arg(address.section(QLatin1Char('/'), 0, 0),
                                          QString::number(PrefixOf(address.section('/', 1, 1)))),
              "dev", kLink});
    for (const QString& gateway : s.gateways)
        Tool({"ip", "route", "add", "default", "via", gateway.section(' ', 0, 0), "dev", kLink,
              "metric", gateway.section(' ', 2, 2)});

    QByteArray resolvConf;
    for (const QString& server : s.dnsServers)
        resolvConf += "nameserver " + server.toUtf8() + '\n';
    if (!s.dnsDomain.isEmpty())
        resolvConf += "search " + s.dnsDomain.toUtf8() + '\n';
    // A symbolic link to a resolver's stub in /run would point into nothing here.
    QFile::remove(kResolvConf);
    NetSandbox::writeFile(kResolvConf, resolvConf);

    Tool({"mkdir", "-p", "/etc/samba"});
    QByteArray smbConf = "[global]\n   workgroup = " + s.workgroup.toUtf8() + '\n';
    if (!s.winsServers.isEmpty())
        smbConf += "   wins server = " + s.winsServers.join(' ').toUtf8() + '\n';
    NetSandbox::writeFile(kSmbConf, smbConf);

    NetSandbox::writeFile(QStringLiteral("/etc/hostname"), s.hostName.toUtf8() + '\n');
    Tool({"hostname", s.hostName});
}

class LinuxBackend : public BackendFixture {
public:
    explicit LinuxBackend(const StartingState& start)
    {
        WriteStart(start.state);
        if (start.dhcpServer)
            peer_ = std::make_unique<DhcpPeer>(QStringLiteral("qb0"));
        platform_ = std::make_unique<LinuxPlatform>();
    }

    Platform& platform() override { return *platform_; }
    QString adapterId() const override { return QLatin1Char('{') + kLink + QLatin1Char('}'); }

    BackendState read() override
    {
        BackendState s;
        if (QFile::exists(QStringLiteral("/sys/class/net/") + kLink)) {
            for (const QString& address : test::KernelAddresses(kLink)) {
                const QString local = address.section(QLatin1Char(' '), 0, 0);
                s.addresses << local.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/')
                        + MaskOf(local.section(QLatin1Char('/'), 1, 1).toInt());
            }
            s.gateways = test::KernelDefaultRoutes(kLink);
            // Whether a DHCP client runs for the link has no other witness than the backend.
            for (const auto& adapter : LinuxAdapterConfigService().Connect())
                if (adapter->SettingID() == adapterId())
                    s.dhcp = adapter->DHCPEnabled() == QLatin1String("True");
        }
        const QString resolvConf = NetSandbox::readFile(kResolvConf);
        s.dnsServers = ValuesOf(resolvConf, QStringLiteral("nameserver\\s"));
        s.dnsDomain = ValuesOf(resolvConf, QStringLiteral("search\\s")).value(0);
        const QString smbConf = NetSandbox::readFile(kSmbConf);
        const QString wins = ValuesOf(smbConf, QStringLiteral("wins server\\s*=")).value(0);
        s.winsServers = wins.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        s.workgroup = ValuesOf(smbConf, QStringLiteral("workgroup\\s*=")).value(0);

        char name[HOST_NAME_MAX + 1] = {};
        ::gethostname(name, sizeof name - 1);
        s.hostName = QString::fromUtf8(name);
        if (qEnvironmentVariableIsSet("CUPS_SERVER")) {
            s.printers = ValuesOf(Lpstat(QStringLiteral("-e")), QString());
            s.defaultPrinter = ValuesOf(Lpstat(QStringLiteral("-d")),
                                        QStringLiteral("system default destination:"))
                                   .value(0);
        }
        return s;
    }

    void removeAdapter() override { Tool({"ip", "link", "del", kLink}); }
    void disableAdapter() override { Tool({"ip", "link", "set", kLink, "down"}); }

private:
    PrivateNetwork network_;
    std::unique_ptr<DhcpPeer> peer_;
    std::unique_ptr<LinuxPlatform> platform_;
};

// Outside the namespaces: the printers' scheduler, which must run as the real root and so cannot
// start inside, then the case itself inside.
void RunInside(const StartingState& start)
{
    std::unique_ptr<PrivateCupsd> cups;
    if (!start.state.printers.isEmpty()) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "cupsd needs root to run jobs as lp";
        cups = std::make_unique<PrivateCupsd>();
        ASSERT_TRUE(cups->running()) << cups->diagnostics();
        for (const QString& printer : start.state.printers)
            Tool({"lpadmin", "-p", printer, "-E", "-v", "file:///dev/null"});
        if (!start.state.defaultPrinter.isEmpty())
            Tool({"lpadmin", "-d", start.state.defaultPrinter});
    }
    PrivateNetwork::runCurrentTestInside();
}

} // namespace

std::unique_ptr<BackendFixture> StartBackend(const StartingState& start)
{
    if (!PrivateNetwork::inside()) {
        RunInside(start);
        return nullptr;
    }
    return std::make_unique<LinuxBackend>(start);
}

} // namespace quillon::contract
