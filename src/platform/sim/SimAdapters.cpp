/*
 * Adapter settings of the simulated machine: a setter hands SimMachine an effect that checks the
 * arguments first and touches the stored adapter only once nothing is refused. The objects Connect
 * hands out each hold a copy of one adapter; getters and ReadState answer from that copy, while
 * setters find the adapter in the current state by its SettingID, so a change shows only after
 * another Connect. Refusals by the simulated service come back as result codes, whereas a state
 * that cannot be read is thrown as PlatformError.
 */
#include "platform/sim/SimAdapters.h"

#include "platform/Ipv6ModeNames.h"
#include "platform/PlatformError.h"
#include "platform/sim/SimArguments.h"
#include "platform/sim/SimIpv6.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimValidation.h"

namespace quillon {

namespace {

const QString kNoAddress = QStringLiteral("0.0.0.0");

// Stores an empty list as nullopt, the form in which an adapter reports no list at all.
std::optional<QStringList> NonEmpty(const QStringList& list)
{
    return list.isEmpty() ? std::nullopt : std::optional<QStringList>(list);
}

// Shared by EnableDHCP and PutAddressing. It leaves the DNS servers alone: those of the lease
// arrive only through SetDNSServerSearchOrder.
ResultCode UseLease(SimAdapter& a)
{
    a.dhcpEnabled = true;
    // Until a server answers, the service reports the unassigned address.
    const SimLease lease = a.dhcpLease.value_or(SimLease{});
    // The addresses alone decide whether there is a lease to use; without them both the address
    // and the mask read 0.0.0.0.
    const bool leased = !lease.addresses.isEmpty();
    a.ipAddress = leased ? lease.addresses : QStringList{kNoAddress};
    a.ipSubnet = leased ? lease.masks : QStringList{kNoAddress};
    a.defaultIPGateway = NonEmpty(lease.gateways);
    // One metric per gateway, so two gateways give "1", "1" and none gives nullopt.
    a.gatewayCostMetric = NonEmpty(QStringList(lease.gateways.size(), QStringLiteral("1")));
    return rc::Done;
}

} // namespace

// Keeps its own copy of the adapter but only a reference to the machine, which must outlive this
// object.
SimAdapterConfig::SimAdapterConfig(SimMachine& machine, SimAdapter properties)
    : machine_(machine), properties_(std::move(properties))
{
}

// Puts the refusals common to the adapter methods ahead of the method's own checks. Their order
// decides the answer when several apply: without administrator rights the result is AccessDenied
// even if the adapter is unknown or not IP-enabled.
ResultCode SimAdapterConfig::call(const QString& method, const QJsonArray& arguments,
                                  const AdapterEffect& apply)
{
    const QString& id = properties_.settingId;
    const std::optional<std::uint32_t> result =
        machine_.call(method, id, arguments, [&](SimState& state) -> std::uint32_t {
            if (!state.isAdmin)
                return rc::AccessDenied;
            // Looked up afresh, because the state may have been edited or replaced since Connect;
            // an adapter gone by then gives NotFound.
            SimAdapter* adapter = state.adapter(id);
            if (!adapter)
                return rc::NotFound;
            if (!adapter->ipEnabled)
                return rc::IPNotEnabled;
            return apply(*adapter, state);
        });
    // No result means the state could not be read. That is thrown, since a code would look like an
    // answer of the service.
    if (!result)
        throw PlatformError(machine_.readError().toStdString());
    return *result;
}

// Switches the adapter to static addressing; gateways and DNS servers stay as they were.
ResultCode SimAdapterConfig::EnableStatic(const QStringList& addresses, const QStringList& masks)
{
    return call("EnableStatic", {SimArgument(addresses), SimArgument(masks)},
                [&](SimAdapter& a, SimState&) {
                    // Counts come before contents: two addresses with one mask give
                    // InvalidParameter even when an address is malformed too.
                    if (addresses.isEmpty() || addresses.size() != masks.size())
                        return rc::InvalidParameter;
                    if (!AllOf(addresses, IsHostAddress))
                        return rc::InvalidIPAddress;
                    if (!AllOf(masks, IsSubnetMask))
                        return rc::InvalidSubnetMask;
                    a.ipAddress = addresses;
                    a.ipSubnet = masks;
                    a.dhcpEnabled = false;
                    return rc::Done;
                });
}

// Replaces gateways and metrics together, whether or not DHCP is on. An empty gateway list clears
// both.
ResultCode SimAdapterConfig::SetGateways(const QStringList& gateways,
                                         const std::optional<QStringList>& metrics)
{
    return call(
        "SetGateways", {SimArgument(gateways), SimArgument(metrics)},
        [&](SimAdapter& a, SimState&) {
            if (!AllOf(gateways, IsHostAddress))
                return rc::InvalidGateway;
            // Metrics may be left out as a whole but not in part: two gateways with one metric are
            // refused.
            if (metrics && (metrics->size() != gateways.size() || !AllOf(*metrics, IsMetric)))
                return rc::InvalidParameter;
            a.defaultIPGateway = NonEmpty(gateways);
            // Without metrics every gateway gets the service's default metric 1.
            a.gatewayCostMetric =
                NonEmpty(metrics.value_or(QStringList(gateways.size(), QStringLiteral("1"))));
            return rc::Done;
        });
}

ResultCode SimAdapterConfig::EnableDHCP()
{
    return call("EnableDHCP", {}, [](SimAdapter& a, SimState&) { return UseLease(a); });
}

// Both an omitted list and an empty one mean automatic servers.
ResultCode SimAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    return call("SetDNSServerSearchOrder", {SimArgument(servers)}, [&](SimAdapter& a, SimState&) {
        if (servers && !AllOf(*servers, IsServerAddress))
            return rc::InvalidIPAddress;
        if (servers && !servers->isEmpty()) {
            a.dnsServerSearchOrder = NormalServerAddresses(*servers);
            return rc::Done;
        }
        // Automatic: the servers of the lease, when the adapter has one.
        const bool fromLease = a.dhcpEnabled && a.dhcpLease;
        // Depends on the addressing mode at this moment, so DHCP has to be switched on before this
        // call for the lease's servers to be taken; a static adapter ends up with no list.
        a.dnsServerSearchOrder = fromLease ? NonEmpty(a.dhcpLease->dnsServers) : std::nullopt;
        return rc::Done;
    });
}

ResultCode SimAdapterConfig::SetDNSDomain(const QString& domain)
{
    return call("SetDNSDomain", {SimArgument(domain)}, [&](SimAdapter& a, SimState&) {
        // An empty domain skips the name check, as it is the way to clear the setting.
        if (!domain.isEmpty() && !IsDomainName(domain))
            return rc::InvalidDomainName;
        a.dnsDomain = domain;
        return rc::Done;
    });
}

ResultCode SimAdapterConfig::SetWINSServer(const QString& primary, const QString& secondary)
{
    return call("SetWINSServer", {SimArgument(primary), SimArgument(secondary)},
                [&](SimAdapter& a, SimState&) {
                    const auto acceptable = [](const QString& s) {
                        return s.isEmpty() || IsServerAddress(s);
                    };
                    // Both servers are checked before either is stored, so a bad secondary leaves
                    // the primary unchanged.
                    if (!acceptable(primary) || !acceptable(secondary))
                        return rc::InvalidIPAddress;
                    a.winsPrimaryServer = NormalAddress(primary);
                    a.winsSecondaryServer = NormalAddress(secondary);
                    return rc::Done;
                });
}

bool SimAdapterConfig::IPEnabled() const
{
    return properties_.ipEnabled;
}

bool SimAdapterConfig::DHCPEnabled() const
{
    return properties_.dhcpEnabled;
}

AdapterState SimAdapterConfig::ReadState() const
{
    AdapterState state = AdapterStateOfServiceTexts(
        {DHCPEnabled(), properties_.ipAddress, properties_.ipSubnet, properties_.defaultIPGateway,
         properties_.gatewayCostMetric, properties_.dnsServerSearchOrder, properties_.dnsDomain});
    // The service texts carry only the IPv4 settings and the domain, so the IPv6 part is added
    // separately.
    state.ipv6 = properties_.ipv6;
    return state;
}

ResultCode SimAdapterConfig::PutAddressing(const AdapterState& wanted)
{
    // Converted once, so that the logged arguments and the stored lists are the same texts.
    const ServiceTexts texts = ServiceTextsOfAdapterState(wanted);
    const QStringList addresses = texts.addresses.value_or(QStringList());
    const QStringList masks = texts.masks.value_or(QStringList());
    const QStringList gateways = texts.gateways.value_or(QStringList());
    const QStringList metrics = texts.metrics.value_or(QStringList());
    return call("PutAddressing",
                {SimArgument(wanted.dhcp), SimArgument(addresses), SimArgument(masks),
                 SimArgument(gateways), SimArgument(metrics)},
                [&](SimAdapter& a, SimState&) {
                    // With DHCP already on, nothing is changed and the current addresses stay. The
                    // lists are logged in this case but not checked.
                    if (wanted.dhcp)
                        return a.dhcpEnabled ? rc::Done : UseLease(a);
                    // Unlike EnableStatic, empty lists pass, and a bad mask gives the same code as
                    // a bad address.
                    if (!AllOf(addresses, IsHostAddress) || !AllOf(masks, IsSubnetMask))
                        return rc::InvalidIPAddress;
                    if (!AllOf(gateways, IsHostAddress))
                        return rc::InvalidGateway;
                    a.dhcpEnabled = false;
                    a.ipAddress = NonEmpty(addresses);
                    a.ipSubnet = NonEmpty(masks);
                    a.defaultIPGateway = NonEmpty(gateways);
                    a.gatewayCostMetric = NonEmpty(metrics);
                    return rc::Done;
                });
}

// The log shows the state as it was wanted, for example "fd77::5/64" for address fd77::5 with
// prefix length 64; the adapter keeps the form SimIpv6Taken makes of it.
ResultCode SimAdapterConfig::PutIpv6(const Ipv6State& wanted)
{
    QStringList addresses;
    for (const IpAddress& a : wanted.addresses)
        addresses << QStringLiteral("%1/%2").arg(a.address).arg(a.prefixLength);
    QStringList gateways;
    QStringList metrics;
    for (const IpGateway& g : wanted.gateways) {
        gateways << g.address;
        metrics << QString::number(g.metric);
    }
    return call("PutIpv6",
                {SimArgument(Ipv6ModeName(wanted.mode)), SimArgument(addresses),
                 SimArgument(gateways), SimArgument(metrics), SimArgument(wanted.dnsServers)},
                [&](SimAdapter& a, SimState&) {
                    // Must come before SimIpv6Taken, which dereferences the parsed addresses of a
                    // Manual state without testing them.
                    const ResultCode check = CheckIpv6(wanted);
                    if (check != rc::Done)
                        return check;
                    a.ipv6 = SimIpv6Taken(wanted, a.routerAdvertisement, a.macAddress);
                    return rc::Done;
                });
}

// Lists the adapters in the order of the state. An unreadable state throws, so it cannot be
// mistaken for a machine without adapters.
AdapterConfigList SimAdapterService::Connect()
{
    const SimState* state = machine_.read();
    if (!state)
        throw PlatformError(machine_.readError().toStdString());
    if (state->connectFails)
        throw PlatformError("The simulated configuration service cannot be reached.");
    AdapterConfigList list;
    for (const SimAdapter& adapter : state->adapters)
        list.push_back(std::make_unique<SimAdapterConfig>(machine_, adapter));
    return list;
}

QString SimAdapterService::ConnectionName(const QString& settingId) const
{
    // An unreadable state, an unknown SettingID and an empty name all end in the same placeholder.
    const SimState* state = machine_.read();
    const QString name = state ? state->connectionNames.value(settingId) : QString();
    return name.isEmpty() ? QStringLiteral("[?]") : name;
}

// Goes to the machine directly instead of through SimAdapterConfig::call, so neither a matching
// adapter nor an IP-enabled one is required. A later list for the same SettingID replaces the
// earlier one.
void SimAdapterService::WriteNameServerList(const QString& settingId, const QStringList& servers)
{
    constexpr std::uint32_t kStoreNotOpened = 1;
    constexpr std::uint32_t kWriteFailed = 2;
    const std::optional<std::uint32_t> result = machine_.call(
        "WriteNameServerList", settingId, {SimArgument(servers)},
        [&](SimState& state) -> std::uint32_t {
            if (!state.isAdmin)
                return kStoreNotOpened;
            if (state.nameServerListError != 0)
                return state.nameServerListError == 1 ? kStoreNotOpened : kWriteFailed;
            state.nameServerLists.insert(settingId, servers);
            return 0;
        });
    // A state that cannot be read counts as a store that did not open.
    const std::uint32_t code = result.value_or(kStoreNotOpened);
    // Only two codes reach the message: a scripted result of 5, say, is reported as "(2)".
    if (code != 0)
        throw PlatformError(QStringLiteral("REG_MULTI_SZ Write Error (%1)")
                                .arg(code == kStoreNotOpened ? kStoreNotOpened : kWriteFailed)
                                .toStdString());
}

} // namespace quillon
