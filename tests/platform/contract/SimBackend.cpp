// The contract against the simulated machine, in memory.
#include "BackendFixture.h"

#include "platform/sim/SimPlatform.h"

namespace quillon::contract {

const char* const kBackendName = "sim";

namespace {

const QString kAdapterId = QStringLiteral("{qa0}");

std::optional<QStringList> ListOrNone(const QStringList& list)
{
    return list.isEmpty() ? std::nullopt : std::optional<QStringList>(list);
}

SimState SimStateOf(const StartingState& start)
{
    const BackendState& s = start.state;
    SimAdapter adapter;
    adapter.settingId = kAdapterId;
    adapter.macAddress = QStringLiteral("52:54:00:AB:CD:EF");
    adapter.serviceName = QStringLiteral("veth");
    adapter.caption = QStringLiteral("[00000002] qa0");
    adapter.dhcpEnabled = s.dhcp ? QStringLiteral("True") : QStringLiteral("False");
    adapter.ipAddress = ListOrNone(FieldOfEach(s.addresses, QLatin1Char('/'), 0));
    adapter.ipSubnet = ListOrNone(FieldOfEach(s.addresses, QLatin1Char('/'), 1));
    adapter.defaultIPGateway = ListOrNone(FieldOfEach(s.gateways, QLatin1Char(' '), 0));
    adapter.gatewayCostMetric = ListOrNone(FieldOfEach(s.gateways, QLatin1Char(' '), 2));
    adapter.dnsServerSearchOrder = ListOrNone(s.dnsServers);
    adapter.dnsDomain = s.dnsDomain;
    adapter.winsPrimaryServer = s.winsServers.value(0);
    adapter.winsSecondaryServer = s.winsServers.value(1);
    if (start.dhcpServer)
        adapter.dhcpLease = SimLease{{QLatin1String(kLeasedNetwork) + QStringLiteral("100")},
                                     {kLeasedMask},
                                     {kLeasedGateway},
                                     {kLeasedDnsServer}};

    SimState state;
    state.adapters = {adapter};
    state.hostName = s.hostName;
    state.workgroup = s.workgroup;
    for (const QString& name : s.printers)
        state.printers << PrinterInfo{name, name, QStringLiteral("Local Raw Printer"),
                                      QStringLiteral("file:///dev/null")};
    state.defaultPrinter = s.defaultPrinter;
    return state;
}

class SimBackend : public BackendFixture {
public:
    explicit SimBackend(const StartingState& start) : platform_(SimStateOf(start)) { }

    Platform& platform() override { return platform_; }
    QString adapterId() const override { return kAdapterId; }

    BackendState read() override
    {
        const SimState state = platform_.state();
        BackendState s;
        if (const SimAdapter* adapter = state.adapter(kAdapterId)) {
            const QStringList addresses = adapter->ipAddress.value_or(QStringList());
            const QStringList masks = adapter->ipSubnet.value_or(QStringList());
            for (qsizetype i = 0; i < addresses.size(); ++i)
                s.addresses << addresses[i] + QLatin1Char('/') + masks.value(i);
            const QStringList gateways = adapter->defaultIPGateway.value_or(QStringList());
            const QStringList metrics = adapter->gatewayCostMetric.value_or(QStringList());
            for (qsizetype i = 0; i < gateways.size(); ++i)
                s.gateways << QStringLiteral("%1 metric %2").arg(gateways[i], metrics.value(i));
            s.dnsServers = adapter->dnsServerSearchOrder.value_or(QStringList());
            s.dnsDomain = adapter->dnsDomain;
            for (const QString& server : {adapter->winsPrimaryServer, adapter->winsSecondaryServer})
                if (!server.isEmpty())
                    s.winsServers << server;
            s.dhcp = adapter->dhcpEnabled == QLatin1String("True");
        }
        s.hostName = state.hostName;
        s.workgroup = state.workgroup;
        for (const PrinterInfo& printer : state.printers)
            s.printers << printer.name;
        s.defaultPrinter = state.defaultPrinter;
        return s;
    }

    void removeAdapter() override
    {
        SimState state = platform_.state();
        state.adapters.clear();
        platform_.setState(state);
    }

    void disableAdapter() override
    {
        SimState state = platform_.state();
        state.adapter(kAdapterId)->ipEnabled = QStringLiteral("False");
        platform_.setState(state);
    }

private:
    SimPlatform platform_;
};

} // namespace

std::unique_ptr<BackendFixture> StartBackend(const StartingState& start)
{
    return std::make_unique<SimBackend>(start);
}

} // namespace quillon::contract
