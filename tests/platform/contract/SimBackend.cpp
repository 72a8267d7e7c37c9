// The contract against the simulated machine, in memory.
#include "BackendFixture.h"

#include "platform/sim/SimPlatform.h"

namespace quillon::contract {

const char* const kBackendName = "sim";

namespace {

const QString kAdapterId = QStringLiteral("{qa0}");
// The router's own address on the link, a link-local one as routers advertise.
const QString kRouterAddress = QStringLiteral("fe80::1");

// The adapter's state in the service's texts, as the simulated machine keeps it.
void WriteServiceTexts(const AdapterState& s, SimAdapter& adapter)
{
    // The texts are parallel lists: mask i belongs to address i and metric i to gateway i, and
    // StateOfServiceTexts pairs them again by index.
    const ServiceTexts texts = ServiceTextsOfAdapterState(s);
    adapter.ipAddress = texts.addresses;
    adapter.ipSubnet = texts.masks;
    adapter.defaultIPGateway = texts.gateways;
    adapter.gatewayCostMetric = texts.metrics;
    adapter.dnsServerSearchOrder = texts.dnsServers;
    adapter.dnsDomain = texts.dnsDomain;
}

// What those texts say, read without the simulated service's own readers.
AdapterState StateOfServiceTexts(const SimAdapter& adapter)
{
    AdapterState s;
    const QStringList addresses = adapter.ipAddress.value_or(QStringList());
    const QStringList masks = adapter.ipSubnet.value_or(QStringList());
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        int prefixLength = 0;
        for (const QString& octet : masks.value(i).split(QLatin1Char('.')))
            prefixLength += __builtin_popcount(octet.toUInt());
        s.addresses.push_back({addresses[i], prefixLength});
    }
    const QStringList gateways = adapter.defaultIPGateway.value_or(QStringList());
    const QStringList metrics = adapter.gatewayCostMetric.value_or(QStringList());
    for (qsizetype i = 0; i < gateways.size(); ++i)
        s.gateways.push_back({gateways[i], metrics.value(i).toUInt()});
    s.dnsServers = ServersOrNone(adapter.dnsServerSearchOrder.value_or(QStringList()));
    s.dnsDomain = adapter.dnsDomain;
    s.dhcp = adapter.dhcpEnabled;
    return s;
}

SimState SimStateOf(const StartingState& start)
{
    const BackendState& s = start.state;
    SimAdapter adapter;
    adapter.settingId = kAdapterId;
    adapter.macAddress = QStringLiteral("52:54:00:AB:CD:EF");
    adapter.serviceName = QStringLiteral("veth");
    adapter.caption = QStringLiteral("[00000002] qa0");
    adapter.dhcpEnabled = s.adapter.dhcp;
    WriteServiceTexts(s.adapter, adapter);
    // The adapter has two WINS fields, not a list. With a single server value(1) is empty, and
    // read() leaves empty fields out, so the list comes back with one entry.
    adapter.winsPrimaryServer = s.winsServers.value(0);
    adapter.winsSecondaryServer = s.winsServers.value(1);
    // Only what a server would hand out; whether the adapter starts on DHCP was set above from the
    // state itself.
    if (start.dhcpServer)
        adapter.dhcpLease = SimLease{{QLatin1String(kLeasedNetwork) + QStringLiteral("100")},
                                     {MaskOfPrefix(kLeasedPrefixLength)},
                                     {kLeasedGateway},
                                     {kLeasedDnsServer}};
    // A starting state without IPv6 becomes a default Ipv6State, so read() reports an IPv6 state
    // whenever the adapter exists.
    adapter.ipv6 = s.adapter.ipv6.value_or(Ipv6State{});
    if (start.routerAdvertisement)
        adapter.routerAdvertisement = SimRouterAdvertisement{kAdvertisedPrefix, kRouterAddress, {}};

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

// Holds the whole machine in platform_, so a case needs no namespaces, root or daemons. Reads take
// the simulated state directly and rebuild the adapter from its texts, without calling the adapter
// service under test.
class SimBackend : public BackendFixture {
public:
    explicit SimBackend(const StartingState& start) : platform_(SimStateOf(start)) { }

    Platform& platform() override { return platform_; }
    QString adapterId() const override { return kAdapterId; }

    BackendState read() override
    {
        const SimState state = platform_.state();
        BackendState s;
        // After removeAdapter() there is no such adapter: its fields and the WINS servers stay at
        // their defaults, while host name, workgroup and printers are still read.
        if (const SimAdapter* adapter = state.adapter(kAdapterId)) {
            s.adapter = StateOfServiceTexts(*adapter);
            // IPv6 is not part of the service texts, so it is taken over as it stands, after the
            // assignment above that would overwrite it.
            s.adapter.ipv6 = adapter->ipv6;
            for (const QString& server : {adapter->winsPrimaryServer, adapter->winsSecondaryServer})
                if (!server.isEmpty())
                    s.winsServers << server;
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
        // Works on a copy, so the platform sees the removal only once setState() hands it back.
        SimState state = platform_.state();
        state.adapters.clear();
        platform_.setState(state);
    }

    void disableAdapter() override
    {
        SimState state = platform_.state();
        // Needs the adapter to be there, so it cannot follow removeAdapter(). Only the flag
        // changes; addresses and the other settings stay in the state.
        state.adapter(kAdapterId)->ipEnabled = false;
        platform_.setState(state);
    }

private:
    SimPlatform platform_;
};

} // namespace

std::unique_ptr<BackendFixture> StartBackend(const StartingState& start)
{
    // Never null, so the cases' early return for a null backend is not taken here and each runs in
    // this process.
    return std::make_unique<SimBackend>(start);
}

} // namespace quillon::contract
