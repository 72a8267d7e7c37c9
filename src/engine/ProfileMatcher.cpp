/*
 * Finds the profile whose settings the adapter of the last activated profile now shows. Check
 * picks the adapter, reads its state with ReadLiveState, collects the profiles that apply to the
 * same adapter, and fills in the machine-wide values these need before Matches compares them one
 * by one. Both sides are brought to one spelling first, so that differences in writing do not
 * count as differences in settings. Within a profile, groups that are switched off are not
 * compared. The reading order matters: a machine-wide value that was not read counts as a
 * mismatch.
 */
#include "engine/ProfileMatcher.h"

#include "engine/Ipv6Applier.h"
#include "engine/ProxyValues.h"
#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/Platform.h"
#include "platform/Printers.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

constexpr int kProfileCount = 6;

// The dotted IPv4 text in its usual form ("192.168.001.010" is "192.168.1.10"), read as the
// backends read it; nullopt for anything else, an IPv6 entry among them.
std::optional<QString> CanonicalIpv4(const QString& text)
{
    const std::optional<std::uint32_t> address = ParseIpv4(text.trimmed());
    return address ? std::optional(FormatIpv4(*address)) : std::nullopt;
}

// The IPv4 entries of a reported or stored list, in order; blanks and other entries dropped.
QStringList Ipv4Entries(const QStringList& entries)
{
    QStringList result;
    for (const QString& entry : entries) {
        if (const std::optional<QString> address = CanonicalIpv4(entry))
            result.append(*address);
    }
    return result;
}

using AddressPair = std::pair<QString, QString>;

QList<AddressPair> SortedPairs(const QStringList& addresses, const QStringList& masks)
{
    QList<AddressPair> pairs;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        pairs.append({addresses[i], i < masks.size() ? masks[i] : QString()});
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

bool AddressesMatch(const Profile& profile, const LiveAdapterState& state)
{
    // A DHCP profile is matched by the mode alone; the leased addresses and gateways are not
    // compared.
    if (!profile.staticAddresses)
        return state.dhcp;
    if (state.dhcp)
        return false;
    QStringList addresses;
    QStringList masks;
    for (const AddressWithMask& entry : profile.addresses) {
        const std::optional<QString> address = CanonicalIpv4(entry.address);
        const std::optional<QString> mask = entry.mask ? CanonicalIpv4(*entry.mask) : std::nullopt;
        if (!address || !mask)
            return false; // an activation would refuse it; nothing on the adapter can be it
        addresses.append(*address);
        masks.append(*mask);
    }
    // The order of the addresses is the kernel's or the service's; that of the gateways is
    // their preference and counts.
    return SortedPairs(addresses, masks) == SortedPairs(state.addresses, state.masks)
        && Ipv4Entries(profile.gateways) == state.gateways;
}

bool DnsServersMatch(const Profile& profile, const LiveAdapterState& state)
{
    // Automatic servers come with a lease; the readers cannot tell them from typed ones.
    if (!profile.staticDnsServers)
        return state.dhcp || state.dnsServers.isEmpty();
    const QStringList servers = Ipv4Entries(profile.dnsServers);
    // Order and number both count. A static list without a usable IPv4 server matches nothing, not
    // even an adapter that has no servers; otherwise two empty lists would be equal.
    return !servers.isEmpty() && servers == state.dnsServers;
}

using Ipv6Entry = std::pair<QString, int>;

// The addresses with their prefixes in one form and order; nullopt when one is none an
// activation would apply.
std::optional<QList<Ipv6Entry>> Ipv6Entries(const std::vector<IpAddress>& addresses)
{
    QList<Ipv6Entry> entries;
    for (const IpAddress& a : addresses) {
        const std::optional<QString> address = UsableIpv6Address(a.address.trimmed());
        // One unusable entry voids the whole list instead of being dropped, as it would be in
        // Ipv4Entries. Prefixes 1 and 128 are the outermost accepted.
        if (!address || a.prefixLength < 1 || a.prefixLength > 128)
            return std::nullopt;
        entries.append({*address, a.prefixLength});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The order is kept, so the same servers in another order do not match.
std::optional<QStringList> Ipv6Servers(const QStringList& servers)
{
    QStringList normal;
    for (const QString& server : servers) {
        const std::optional<QString> address = UsableIpv6Address(server.trimmed());
        if (!address)
            return std::nullopt;
        normal.append(*address);
    }
    return normal;
}

// A gateway's metric of 0 lets the system choose: any counts.
bool GatewaysMatch(const std::vector<IpGateway>& wanted, const std::vector<IpGateway>& now)
{
    if (wanted.size() != now.size())
        return false;
    // Gateways are compared by position. Wanted metrics 0 and 10 match live metrics 25 and 10, but
    // not 25 and 20. A live address that cannot be normalised is compared as reported.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::optional<QString> address = UsableIpv6Address(wanted[i].address.trimmed());
        if (!address || *address != UsableIpv6Address(now[i].address).value_or(now[i].address)
            || (wanted[i].metric != 0 && wanted[i].metric != now[i].metric))
            return false;
    }
    return true;
}

bool Ipv6Matches(const Profile& profile, const LiveAdapterState& state)
{
    const std::optional<Ipv6State> wanted = WantedIpv6(profile.ipv6);
    if (!wanted || !state.ipv6 || wanted->mode != state.ipv6->mode)
        return false;
    // In the other modes the profile's addresses, gateways and servers play no part, so agreeing
    // on the mode is enough.
    if (wanted->mode != Ipv6Mode::Manual)
        return true;
    const Ipv6State& now = *state.ipv6;
    const std::optional<QList<Ipv6Entry>> addresses = Ipv6Entries(wanted->addresses);
    const std::optional<QStringList> servers = Ipv6Servers(wanted->dnsServers);
    // The first two tests make the dereferences valid. The live lists are compared as optionals: a
    // nullopt, from one unusable live entry, equals no list, so the profile does not match.
    return addresses && servers && *addresses == Ipv6Entries(now.addresses)
        && GatewaysMatch(wanted->gateways, now.gateways) && *servers == Ipv6Servers(now.dnsServers);
}

// A name that was not read never matches, whatever the profile sets.
bool SameName(const QString& set, const std::optional<QString>& now)
{
    return now && set.compare(*now, Qt::CaseInsensitive) == 0;
}

// The name part of a PC name as the machine reports it back: the first label, at most 15.
QString NetBiosForm(const QString& name)
{
    // For example, "workstation-office.example.org" becomes "workstation-off". Only the profile's
    // name is shortened; the live one is compared as reported.
    constexpr int kNetBiosLength = 15;
    return name.section(QLatin1Char('.'), 0, 0).left(kNetBiosLength);
}

// The groups that can be read back and that the activation would apply.
struct ReadableGroups {
    bool computerName;
    bool workgroup;
    bool dnsDomain;
    bool winsServers;
    bool printer;
    bool proxy; // one the activation would apply: its keys are valid
};

// The proxy flag is set only when the stored values read as ProxySettings. IdentityMatches relies
// on this: its std::get would throw on the other outcome.
ReadableGroups ReadableGroupsOf(const Profile& profile)
{
    const ProfileGroups& on = profile.groups;
    // An empty name is not applied, so it sets nothing.
    return {on.computerName && !profile.computerName.isEmpty(),
            on.workgroup && !profile.workgroup.isEmpty(), on.dnsDomain, on.winsServers, on.printer,
            on.proxy && std::holds_alternative<ProxySettings>(ReadProfileProxy(profile.proxy))};
}

// Each line reads "off, or equal", so a group that is off cannot prevent a match. Of the profile's
// WINS servers only the first two valid ones count, as the live state holds no more than two. An
// empty DNS domain in a group that is on matches only an empty live one.
bool IdentityMatches(const Profile& profile, const LiveAdapterState& state)
{
    const ReadableGroups on = ReadableGroupsOf(profile);
    return (!on.computerName || SameName(NetBiosForm(profile.computerName), state.computerName))
        && (!on.workgroup || SameName(profile.workgroup, state.workgroup))
        && (!on.dnsDomain || profile.dnsDomain.compare(state.dnsDomain, Qt::CaseInsensitive) == 0)
        && (!on.winsServers || Ipv4Entries(profile.winsServers).mid(0, 2) == state.winsServers)
        && (!on.printer || SameName(profile.printerName, state.defaultPrinter))
        && (!on.proxy
            || (state.proxy
                && SameEffect(std::get<ProxySettings>(ReadProfileProxy(profile.proxy)),
                              *state.proxy)));
}

} // namespace

// Fills in what the adapter itself reports. The computer name, workgroup, printer and proxy stay
// unset here and are left to ReadMachineWideValues.
LiveAdapterState ReadLiveState(const AdapterConfig& adapter)
{
    const AdapterState now = adapter.ReadState();
    LiveAdapterState state;
    state.dhcp = now.dhcp;
    for (const IpAddress& a : now.addresses) {
        const std::optional<QString> address = CanonicalIpv4(a.address);
        // IPv6 entries and the all-zero address are skipped so that they do not count as extra
        // addresses. Address and mask are appended together, which keeps the two lists aligned by
        // index; a prefix of 24 gives the mask 255.255.255.0.
        if (a.family != AddressFamily::Ipv4 || !address || *address == QLatin1String("0.0.0.0"))
            continue;
        state.addresses.append(*address);
        state.masks.append(MaskOfPrefix(a.prefixLength));
    }
    for (const IpGateway& gateway : now.gateways)
        state.gateways.append(Ipv4Entries({gateway.address}));
    state.dnsServers = Ipv4Entries(now.dnsServers.value_or(QStringList()));
    state.dnsDomain = now.dnsDomain;
    // Blank entries drop out, so a secondary server without a primary one moves to the first
    // place.
    state.winsServers = Ipv4Entries({adapter.WINSPrimaryServer(), adapter.WINSSecondaryServer()});
    state.ipv6 = now.ipv6;
    return state;
}

bool ProfileMatcher::Matches(const Profile& profile, const LiveAdapterState& state)
{
    const ProfileGroups& groups = profile.groups;
    const ReadableGroups identity = ReadableGroupsOf(profile);
    // The tests below pass for each group that is off. Without this exit, a profile that sets
    // nothing readable would match any adapter.
    if (!groups.addresses && !groups.dnsServers && !groups.ipv6 && !identity.computerName
        && !identity.workgroup && !identity.dnsDomain && !identity.winsServers && !identity.printer
        && !identity.proxy)
        return false;
    return (!groups.addresses || AddressesMatch(profile, state))
        && (!groups.dnsServers || DnsServersMatch(profile, state))
        && (!groups.ipv6 || Ipv6Matches(profile, state)) && IdentityMatches(profile, state);
}

ProfileMatcher::ProfileMatcher(Platform& platform) : platform_(platform)
{
}

ProfileMatcher::Result ProfileMatcher::Check(const IniFile& ini) const
{
    const QString lastActive = ReadTextSetting(ini, SettingKey::LastActive);
    const QString settingId =
        ReadProfileAdapter(ini, LoadProfile(ini, lastActive, ProfileReader::Activation)).settingId;
    Result result;
    // Without an adapter to look at, the result has neither a name nor a match. If the adapter is
    // merely not present, the second exit below gives the same.
    if (settingId.isEmpty())
        return result;
    AdapterConfigService& service = platform_.adapters();
    const AdapterConfigList configs = service.Connect();
    const auto adapter = std::find_if(configs.begin(), configs.end(), [&](const auto& config) {
        return config->SettingID() == settingId;
    });
    if (adapter == configs.end())
        return result;
    result.adapterName = service.ConnectionName(settingId);
    LiveAdapterState state = ReadLiveState(**adapter);

    // The last activated profile is tried first, so it wins when several match. If it is 3, the
    // order is 3, 0, 1, 2, 4, 5.
    QStringList order{lastActive};
    for (int number = 0; number < kProfileCount; ++number) {
        if (QString::number(number) != lastActive)
            order.append(QString::number(number));
    }
    // Collected before any comparison, since the groups of all candidates together decide which
    // machine-wide values have to be read.
    QList<std::pair<QString, Profile>> candidates;
    for (const QString& section : order) {
        Profile profile = LoadProfile(ini, section, ProfileReader::Activation);
        if (ReadProfileAdapter(ini, profile).settingId == settingId)
            candidates.append({section, std::move(profile)});
    }
    // Must come before the loop: a candidate that sets the workgroup, for instance, would fail
    // against a value not yet read.
    ReadMachineWideValues(candidates, state);
    for (const auto& [section, profile] : candidates) {
        if (Matches(profile, state)) {
            result.match = Match{section.toInt(), profile.name};
            break;
        }
    }
    return result;
}

void ProfileMatcher::ReadMachineWideValues(const QList<std::pair<QString, Profile>>& candidates,
                                           LiveAdapterState& state) const
{
    // Each is a call into a service (the host name, smb.conf, CUPS): made only when needed.
    for (const auto& [section, profile] : candidates) {
        const ReadableGroups on = ReadableGroupsOf(profile);
        // The value itself marks the reading as done: if two candidates set the computer name, the
        // second finds it filled and makes no call.
        if (on.computerName && !state.computerName)
            state.computerName = platform_.identity().ComputerName();
        if (on.workgroup && !state.workgroup)
            state.workgroup = platform_.identity().WorkgroupName();
        if (on.printer && !state.defaultPrinter)
            state.defaultPrinter = platform_.printers().DefaultPrinter();
        DesktopProxy* desktop = platform_.desktopProxy();
        // Without an available desktop proxy the value stays unset, and candidates that set a
        // proxy do not match.
        if (on.proxy && !state.proxy && desktop != nullptr && desktop->Available())
            state.proxy = desktop->Read();
    }
}

} // namespace quillon
