/*
 * Finds out which groups of a profile differ from what the machine has now. The adapter is looked
 * up by its setting ID and its state read once, the machine-wide values are added to that state,
 * and ProfileMatcher then judges the groups one at a time against it.
 */
#include "cli/LiveComparison.h"

#include "engine/ProfileMatcher.h"
#include "platform/Platform.h"
#include "settings/Profile.h"

#include <algorithm>

namespace quillon {

namespace {

struct GroupSwitch {
    const char* name;
    bool ProfileGroups::*group;
};

// The groups that can be read back, by the names the machine-readable output uses.
constexpr GroupSwitch kComparedGroups[] = {
    {"addresses", &ProfileGroups::addresses},     {"ipv6", &ProfileGroups::ipv6},
    {"dnsServers", &ProfileGroups::dnsServers},   {"computerName", &ProfileGroups::computerName},
    {"workgroup", &ProfileGroups::workgroup},     {"dnsDomain", &ProfileGroups::dnsDomain},
    {"winsServers", &ProfileGroups::winsServers}, {"printer", &ProfileGroups::printer},
};

// An empty PC name or workgroup is not applied, so it changes nothing.
bool SetsSomething(const Profile& profile, bool ProfileGroups::*group)
{
    if (!(profile.groups.*group))
        return false;
    if (group == &ProfileGroups::computerName)
        return !profile.computerName.isEmpty();
    if (group == &ProfileGroups::workgroup)
        return !profile.workgroup.isEmpty();
    // The other groups count as soon as they are switched on, even when their values are empty.
    return true;
}

// Fills in the values that belong to the machine, not the adapter, and only for groups that will
// be compared; the other fields stay as ReadLiveState left them.
void ReadMachineValues(Platform& platform, const Profile& profile, LiveAdapterState& state)
{
    if (SetsSomething(profile, &ProfileGroups::computerName))
        state.computerName = platform.identity().ComputerName();
    if (SetsSomething(profile, &ProfileGroups::workgroup))
        state.workgroup = platform.identity().WorkgroupName();
    if (profile.groups.printer)
        state.defaultPrinter = platform.printers().DefaultPrinter();
}

} // namespace

LiveComparison CompareWithLiveState(Platform& platform, const Profile& profile,
                                    const QString& settingId)
{
    LiveComparison comparison;
    if (settingId.isEmpty())
        return comparison;
    AdapterConfigService& service = platform.adapters();
    // The iterator found below points into this list, so the list must live until ReadLiveState
    // has run.
    const AdapterConfigList configs = service.Connect();
    const auto adapter = std::find_if(configs.begin(), configs.end(), [&](const auto& config) {
        return config->SettingID() == settingId;
    });
    if (adapter == configs.end())
        return comparison;
    comparison.adapterPresent = true;
    comparison.adapterName = service.ConnectionName(settingId);
    LiveAdapterState state = ReadLiveState(**adapter);
    ReadMachineValues(platform, profile, state);
    bool setsSomething = false;
    for (const GroupSwitch& compared : kComparedGroups) {
        if (!SetsSomething(profile, compared.group))
            continue;
        setsSomething = true;
        // A copy with one group switched on makes a mismatch nameable: with addresses and
        // dnsServers set and only the DNS servers different, the second pass alone fails and
        // changes holds just dnsServers.
        Profile alone = profile;
        alone.groups = {};
        alone.groups.*compared.group = true;
        if (!ProfileMatcher::Matches(alone, state))
            comparison.changes.append(QLatin1String(compared.name));
    }
    // No changes is not enough: a profile with only the workgroup on and its name empty compares
    // nothing, and must not count as a match.
    comparison.matches = setsSomething && comparison.changes.isEmpty();
    return comparison;
}

} // namespace quillon
