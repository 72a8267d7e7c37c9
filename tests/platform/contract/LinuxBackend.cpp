// The contract against the Linux backend: every case runs in a private machine of its own (user,
// mount, network and UTS namespaces, two veth pairs), the adapter under test is qa0, a DHCP
// server answers behind qb0 when a case asks for one, and cases with printers get a private
// cupsd. The state is read from the kernel (`ip`), resolv.conf, smb.conf, the host name and
// `lpstat`, never through the backend.
#include "BackendFixture.h"
#include "MachineFiles.h"

#include "DhcpPeer.h"
#include "NetSandbox.h"
#include "PrivateCupsd.h"

#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/LinuxPlatform.h"

#include <QFile>

namespace quillon::contract {

const char* const kBackendName = "linux";
const bool kBackendSetsIpv6 = false;

namespace {

using test::DhcpPeer;
using test::NetSandbox;
using test::PrivateCupsd;
using test::PrivateNetwork;
using test::Tool;

const QString kLink = QStringLiteral("qa0");
const QString kResolvConf = QStringLiteral("/etc/resolv.conf");

void WriteStart(const BackendState& s)
{
    for (const IpAddress& address : s.adapter.addresses)
        Tool({"ip", "addr", "add", PrefixForm(address), "dev", kLink});
    for (const IpGateway& gateway : s.adapter.gateways)
        Tool({"ip", "route", "add", "default", "via", gateway.address, "dev", kLink, "metric",
              QString::number(gateway.metric)});

    QByteArray resolvConf;
    for (const QString& server : s.adapter.dnsServers.value_or(QStringList()))
        resolvConf += "nameserver " + server.toUtf8() + '\n';
    if (!s.adapter.dnsDomain.isEmpty())
        resolvConf += "search " + s.adapter.dnsDomain.toUtf8() + '\n';
    // A symbolic link to a resolver's stub in /run would point into nothing here.
    QFile::remove(kResolvConf);
    NetSandbox::writeFile(kResolvConf, resolvConf);
    WriteMachineFiles(s);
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
        ReadMachineState(kLink, s);
        // Whether a DHCP client runs for the link has no other witness than the backend.
        for (const auto& adapter : LinuxAdapterConfigService().Connect())
            if (adapter->SettingID() == adapterId())
                s.adapter.dhcp = adapter->DHCPEnabled();
        const QString resolvConf = NetSandbox::readFile(kResolvConf);
        s.adapter.dnsServers = ServersOrNone(ValuesOf(resolvConf, QStringLiteral("nameserver\\s")));
        s.adapter.dnsDomain = ValuesOf(resolvConf, QStringLiteral("search\\s")).value(0);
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
    StartPrinters(start.state, cups);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;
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
