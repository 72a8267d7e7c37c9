/*
 * Lays requested settings over the connection a device has up in NetworkManager, then reads back
 * what became of them. A setter that goes through change() checks its input, applies the edit to
 * edit_ and records the same wish in asked_. CommitChanges() sends edit_ out through commit(),
 * compares asked_ with the values NetworkManager and the kernel show, and clears both members.
 * Between BeginChanges() and CommitChanges() such setters only gather and answer rc::Gathered;
 * outside that span each one commits by itself. Identity and WINS calls go to netlink_ instead.
 */
#include "platform/networkmanager/NetworkManagerAdapterConfig.h"

#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/NetlinkState.h"
#include "platform/linux/netlink/StaticInput.h"
#include "platform/networkmanager/GlibWait.h"
#include "platform/networkmanager/Ipv6Input.h"
#include "platform/networkmanager/NmCheckpoint.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quillon {

namespace {

// How long NetworkManager may take to show the values of a committed change.
constexpr std::chrono::milliseconds kReadBackBound{3000};
// Longest single wait between two looks: 3000 / 10 leaves room for about 300 of them before a
// change counts as not shown.
constexpr std::chrono::milliseconds kReadBackSlice{10};

// Words for the failure message of CommitChanges(). The three groups that change() is not called
// with here end in an empty string.
QString GroupName(AdapterGroup group)
{
    switch (group) {
    case AdapterGroup::Addresses:
        return QStringLiteral("addresses");
    case AdapterGroup::Gateways:
        return QStringLiteral("default gateways");
    case AdapterGroup::Ipv6:
        return QStringLiteral("IPv6");
    case AdapterGroup::DnsServers:
        return QStringLiteral("DNS servers");
    case AdapterGroup::DnsDomain:
        return QStringLiteral("DNS domain");
    case AdapterGroup::WinsServers:
    case AdapterGroup::ComputerName:
    case AdapterGroup::Workgroup:
        break; // never gathered here
    }
    return QString();
}

// Null when no connection is active on the device, which callers take as "none up". The pointer is
// borrowed from libnm, so it is not to be unreferenced.
NMRemoteConnection* ConnectionUpOn(NMDevice* device)
{
    NMActiveConnection* active = nm_device_get_active_connection(device);
    return active ? nm_active_connection_get_connection(active) : nullptr;
}

} // namespace

// Takes its own reference on the device, given back in the destructor. current_ is a first
// snapshot, so DHCPEnabled() has an answer before any commit.
NetworkManagerAdapterConfig::NetworkManagerAdapterConfig(std::shared_ptr<NmSession> session,
                                                         NMDevice* device,
                                                         std::unique_ptr<AdapterConfig> netlink)
    : session_(std::move(session)),
      device_(NM_DEVICE(g_object_ref(device))),
      netlink_(std::move(netlink)),
      current_(NmCurrentValues::of(device))
{
}

NetworkManagerAdapterConfig::~NetworkManagerAdapterConfig()
{
    g_object_unref(device_);
}

// Only sets the flag: the device is not touched until CommitChanges().
void NetworkManagerAdapterConfig::BeginChanges()
{
    gathering_ = true;
}

std::vector<GroupResult> NetworkManagerAdapterConfig::CommitChanges()
{
    // Cleared before the early return below, so that an activation without any change also ends
    // and the next setter commits by itself again.
    gathering_ = false;
    if (asked_.empty())
        return {};
    const NmAnswer answer = commit();
    GMainContext* context = nm_client_get_main_context(session_->client());
    // The answers come before libnm's cache has the device's new values, and no event of the
    // context announces the kernel's: both are looked at again every slice.
    std::vector<NmCurrentValues> views;
    // Each look refreshes current_ as well, so after a successful commit DHCPEnabled() and the
    // message below speak of the last values seen.
    const auto shown = [&] {
        current_ = NmCurrentValues::of(device_);
        views = {current_, kernelView(current_)};
        return asked_.shownBy(views);
    };
    // Started after commit() has returned: the time an activation takes does not count against the
    // read-back bound.
    QElapsedTimer waited;
    waited.start();
    // After a failed request shown is not run: views stays empty, current_ keeps its older values,
    // and the results rest on the answer's code. After a successful one it runs at least once,
    // before any waiting.
    while (answer.ok() && !shown() && waited.elapsed() < kReadBackBound.count())
        RunContextUntil(context, shown, kReadBackSlice);
    std::vector<GroupResult> results = asked_.results(views, answer.code);
    for (const GroupResult& result : results)
        if (answer.ok() && result.code != rc::Done)
            NmAnswer::failure(result.code,
                              QStringLiteral("%1 does not show the %2 asked for within %3 s "
                                             "(it shows \"%4\")")
                                  .arg(interfaceName(), GroupName(result.group))
                                  .arg(kReadBackBound.count() / 1000)
                                  .arg(GatheredChanges::shownText(result.group, current_)));
    // The next change() must start from the connection that is up then, and take methodBefore_
    // anew, so nothing of this commit may stay behind.
    edit_.reset();
    asked_ = GatheredChanges();
    return results;
}

// Replaces only addresses, masks, gateways and metrics; DNS and IPv6 stay as NetworkManager gave
// them. With DHCP on, or with the link gone, its values come back unchanged.
NmCurrentValues NetworkManagerAdapterConfig::kernelView(const NmCurrentValues& networkManager) const
{
    NmCurrentValues shown = networkManager;
    if (shown.dhcp)
        return shown;
    NetlinkSocket socket;
    const auto link = CurrentLinkByName(socket, interfaceName());
    if (!link)
        return shown;
    QStringList addresses;
    QStringList masks;
    for (const AddressRecord& record : OfLink(ReadAddresses(socket), link->index)) {
        addresses << FormatIpv4(record.address);
        masks << PrefixToMask(record.prefixLength);
    }
    // Lowest metric first, as PutAddressing() orders the gateways it asks for: routes with metrics
    // 100 and 0 are listed as 0, 100. Equal metrics keep the order they were read in.
    std::vector<RouteRecord> routes = OfLink(ReadDefaultRoutes(socket), link->index);
    std::stable_sort(routes.begin(), routes.end(), [](const RouteRecord& a, const RouteRecord& b) {
        return a.priority < b.priority;
    });
    QStringList gateways;
    QStringList metrics;
    for (const RouteRecord& route : routes) {
        gateways << FormatIpv4(route.gateway);
        metrics << QString::number(route.priority);
    }
    const auto nonEmpty = [](const QStringList& list) {
        return list.isEmpty() ? std::nullopt : std::optional(list);
    };
    // An empty list overwrites NetworkManager's value too, as no value: an address the kernel no
    // longer has must not live on in this view.
    shown.addresses = nonEmpty(addresses);
    shown.masks = nonEmpty(masks);
    shown.gateways = nonEmpty(gateways);
    shown.gatewayMetrics = nonEmpty(metrics);
    return shown;
}

std::unique_ptr<AdapterCheckpoint> NetworkManagerAdapterConfig::TakeCheckpoint(int rollbackSeconds)
{
    return std::make_unique<NmCheckpoint>(session_, device_, rollbackSeconds);
}

QString NetworkManagerAdapterConfig::SettingID() const
{
    return netlink_->SettingID();
}

QString NetworkManagerAdapterConfig::MACAddress() const
{
    return netlink_->MACAddress();
}

QString NetworkManagerAdapterConfig::ServiceName() const
{
    return netlink_->ServiceName();
}

AdapterName NetworkManagerAdapterConfig::Name() const
{
    // The adapter list shows which adapters NetworkManager manages.
    AdapterName name = netlink_->Name();
    name.description += QStringLiteral(" (NetworkManager)");
    return name;
}

bool NetworkManagerAdapterConfig::IPEnabled() const
{
    return netlink_->IPEnabled();
}

// From the snapshot of construction or of the last successful commit, not read afresh as
// ReadState() does.
bool NetworkManagerAdapterConfig::DHCPEnabled() const
{
    return current_.dhcp;
}

QString NetworkManagerAdapterConfig::WINSPrimaryServer() const
{
    return netlink_->WINSPrimaryServer();
}

QString NetworkManagerAdapterConfig::WINSSecondaryServer() const
{
    return netlink_->WINSSecondaryServer();
}

// Nothing is changed unless the whole input parses. The lambdas may capture the local records by
// reference because change() runs both before it returns.
ResultCode NetworkManagerAdapterConfig::EnableStatic(const QStringList& addresses,
                                                     const QStringList& masks)
{
    const auto parsed = ParseStaticAddresses(addresses, masks);
    if (parsed.result != rc::Done)
        return parsed.result;
    return change(
        AdapterGroup::Addresses, [&](ConnectionEdit& c) { c.setStaticAddresses(parsed.records); },
        [&](GatheredChanges& asked) { asked.staticAddresses(parsed.records); });
}

ResultCode NetworkManagerAdapterConfig::SetGateways(const QStringList& gateways,
                                                    const std::optional<QStringList>& metrics)
{
    const auto parsed = ParseGateways(gateways, metrics);
    if (parsed.result != rc::Done)
        return parsed.result;
    return change(
        AdapterGroup::Gateways, [&](ConnectionEdit& c) { c.setGateways(parsed.records); },
        [&](GatheredChanges& asked) { asked.gateways(parsed.records); });
}

// Shares the Addresses group with EnableStatic(), as both decide where the IPv4 addresses come
// from.
ResultCode NetworkManagerAdapterConfig::EnableDHCP()
{
    return change(
        AdapterGroup::Addresses, [](ConnectionEdit& c) { c.setAutomatic(); },
        [](GatheredChanges& asked) { asked.automaticAddresses(); });
}

ResultCode
NetworkManagerAdapterConfig::SetDNSServerSearchOrder(const std::optional<QStringList>& servers)
{
    if (servers)
        if (const ResultCode checked = CheckServers(*servers))
            return checked;
    // Normalized once, so that the edit and the read-back work with the same spelling. No list at
    // all skips the check and is passed on as such, distinct from an empty list.
    const std::optional<QStringList> normal =
        servers ? std::optional(NormalAddresses(*servers)) : std::nullopt;
    return change(
        AdapterGroup::DnsServers, [&](ConnectionEdit& c) { c.setDnsServers(normal); },
        [&](GatheredChanges& asked) { asked.dnsServers(normal); });
}

ResultCode NetworkManagerAdapterConfig::SetDNSDomain(const QString& domain)
{
    // An empty domain skips the name check and is passed on as it is.
    if (!domain.isEmpty() && !IsValidDomainName(domain))
        return rc::InvalidDomainName;
    return change(
        AdapterGroup::DnsDomain, [&](ConnectionEdit& c) { c.setDnsDomain(domain); },
        [&](GatheredChanges& asked) { asked.dnsDomain(domain); });
}

// Does not pass through change(): it reaches netlink_ at once even while changes are gathered, and
// CommitChanges() has no result for it.
ResultCode NetworkManagerAdapterConfig::SetWINSServer(const QString& primary,
                                                      const QString& secondary)
{
    return netlink_->SetWINSServer(primary, secondary);
}

ResultCode NetworkManagerAdapterConfig::PutIpv6(const Ipv6State& wanted)
{
    // From here on the checked state is used, not the caller's: edit and read-back both get
    // checked.state.
    const Ipv6Input checked = CheckIpv6(wanted);
    if (checked.result != rc::Done)
        return checked.result;
    return change(
        AdapterGroup::Ipv6, [&](ConnectionEdit& c) { c.setIpv6(checked.state); },
        [&](GatheredChanges& asked) { asked.ipv6(checked.state); });
}

// Leaves current_ alone, so DHCPEnabled() can still give the older answer afterwards.
AdapterState NetworkManagerAdapterConfig::ReadState() const
{
    return NmCurrentValues::of(device_).state();
}

// The static case checks every address and gateway before the first change, then gathers both
// groups so that they reach NetworkManager in one commit. Inside an activation it only adds to
// what is gathered and leaves the commit to the caller.
ResultCode NetworkManagerAdapterConfig::PutAddressing(const AdapterState& wanted)
{
    // A lease brings the addresses and routes itself.
    if (wanted.dhcp)
        return PutAddressingThroughMethods(*this, wanted, ReadState());
    std::vector<AddressRecord> addresses;
    for (const IpAddress& a : wanted.addresses) {
        const auto address = ParseIpv4(a.address);
        if (!address || a.prefixLength < 0 || a.prefixLength > 32)
            return rc::InvalidIPAddress;
        addresses.push_back({0, *address, a.prefixLength});
    }
    std::vector<RouteRecord> gateways;
    for (const IpGateway& g : wanted.gateways) {
        const auto gateway = ParseIpv4(g.address);
        if (!gateway)
            return rc::InvalidGateway;
        gateways.push_back({0, *gateway, g.metric});
    }
    // NetworkManager shows the default routes by metric.
    std::stable_sort(
        gateways.begin(), gateways.end(),
        [](const RouteRecord& a, const RouteRecord& b) { return a.priority < b.priority; });
    // Remembers whether the caller had begun an activation, since gathering_ is now set in either
    // case to keep the first change() from committing without the gateways.
    const bool alone = !gathering_;
    gathering_ = true;
    ResultCode result = change(
        AdapterGroup::Addresses,
        [&](ConnectionEdit& c) {
            if (addresses.empty())
                c.setNoAddresses();
            else
                c.setStaticAddresses(addresses);
        },
        [&](GatheredChanges& asked) { asked.staticAddresses(addresses); });
    // Gathered is the success answer here; any other code means the link check refused, and the
    // gateways are not tried.
    if (result == rc::Gathered)
        result = change(
            AdapterGroup::Gateways, [&](ConnectionEdit& c) { c.setGateways(gateways); },
            [&](GatheredChanges& asked) { asked.gateways(gateways); });
    if (!alone)
        return result;
    gathering_ = false;
    // Drops a half-gathered pair, so that the addresses do not slip into a later commit. Nothing
    // of an activation is lost, as none was open.
    if (result != rc::Gathered) {
        edit_.reset();
        asked_ = GatheredChanges();
        return result;
    }
    // The first group that failed gives the result; rc::Done stands only if none did.
    result = rc::Done;
    for (const GroupResult& group : CommitChanges())
        if (result == rc::Done)
            result = group.code;
    return result;
}

// Strips one enclosing character at each end of the setting ID: six characters give mid(1, 4), the
// four in the middle.
QString NetworkManagerAdapterConfig::interfaceName() const
{
    const QString id = SettingID();
    return id.mid(1, id.size() - 2);
}

// Looks at the kernel's link first, then at the carrier, which is asked of Ethernet devices only;
// other device types pass once the link is up.
ResultCode NetworkManagerAdapterConfig::linkState() const
{
    NetlinkSocket socket;
    const auto link = CurrentLinkByName(socket, interfaceName());
    if (!link)
        return rc::NotFound;
    if (!link->up)
        return rc::IPNotEnabled;
    // NetworkManager brings a static connection up without a carrier and calls it activated;
    // the adapter still reaches nothing.
    if (NM_IS_DEVICE_ETHERNET(device_)
        && !nm_device_ethernet_get_carrier(NM_DEVICE_ETHERNET(device_)))
        return NmAnswer::failure(
                   rc::NotFound,
                   QStringLiteral("%1 has no carrier (no cable, or the far end is down)")
                       .arg(interfaceName()))
            .code;
    return rc::Done;
}

ResultCode NetworkManagerAdapterConfig::change(AdapterGroup group,
                                               const std::function<void(ConnectionEdit&)>& edit,
                                               const std::function<void(GatheredChanges&)>& ask)
{
    // Answered as on an unmanaged link, before NetworkManager is asked.
    if (const ResultCode state = linkState())
        return state;
    // The first change of a commit picks the base: the settings of the connection up, or a new one
    // for this interface. Later changes add to the same edit. The method is noted before edit()
    // runs, because commit() compares it with the final one.
    if (!edit_) {
        NMRemoteConnection* up = ConnectionUpOn(device_);
        edit_ = up ? std::make_unique<ConnectionEdit>(NM_CONNECTION(up))
                   : std::make_unique<ConnectionEdit>(interfaceName());
        methodBefore_ = edit_->method();
    }
    edit(*edit_);
    ask(asked_);
    if (gathering_)
        return rc::Gathered;
    // Outside an activation only this group was asked for, so its own result is the answer; the
    // code after the loop covers a commit that returned none for it.
    for (const GroupResult& result : CommitChanges())
        if (result.group == group)
            return result.code;
    return rc::UnknownFailure;
}

// Needs edit_ to be set. CommitChanges() ensures this by returning early when asked_ is empty, as
// change() fills asked_ only after creating edit_.
NmAnswer NetworkManagerAdapterConfig::commit()
{
    // Those of earlier versions, one per profile, that no device has up. A refusal is only
    // logged: the profile's own changes do not depend on it.
    session_->removeOurs(NmSession::Ours::NotInUse);
    NMRemoteConnection* up = ConnectionUpOn(device_);
    if (!up)
        return session_->addAndActivate(edit_->connection(), device_);
    // One of ours up (an earlier version's, stored with autoconnect): from now on in memory only
    // (its file goes), and gone once it is down.
    const bool ours = ConnectionEdit::IsOurs(NM_CONNECTION(up));
    if (ours)
        edit_->stopAutoconnect();
    // The settings must be stored before they are applied; if the update is refused, the device is
    // left as it runs.
    const NmAnswer stored = session_->update(up, edit_->connection(),
                                             ours ? NM_SETTINGS_UPDATE2_FLAG_IN_MEMORY_ONLY
                                                     | NM_SETTINGS_UPDATE2_FLAG_VOLATILE
                                                  : NM_SETTINGS_UPDATE2_FLAG_IN_MEMORY_DETACHED);
    if (!stored.ok())
        return stored;
    // A reapply restarts the DHCP client and answers at once, and the settings it brings can
    // lose to the new lease's (NetworkManager 1.42 kept the lease's name servers over static
    // ones): a DHCP connection is activated anew and waited for. IPv4 disabled is reapplied in
    // place: an activation anew of a connection without IPv6 fails for want of any address.
    const QString method = edit_->method();
    // Manual to manual is reapplied, and so is auto to disabled. Manual to auto and auto to manual
    // activate anew, and so does auto to auto, even if only the DNS servers changed.
    const bool anew = method == QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_AUTO)
        || (method != methodBefore_
            && method != QLatin1String(NM_SETTING_IP4_CONFIG_METHOD_DISABLED));
    return session_->apply(up, device_, anew);
}

} // namespace quillon
