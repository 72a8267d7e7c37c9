#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

class AdapterConfig;
class AdapterConfigService;
class IniFile;
struct Profile;

// What an adapter has in effect now, as its current-value readers report it: IPv4 only, and
// without the "0.0.0.0" that stands for no address.
struct LiveAdapterState {
    bool dhcp = false;
    QStringList addresses; // with masks[i] the mask of addresses[i]
    QStringList masks;
    QStringList gateways; // in the reported order
    QStringList dnsServers; // in search order
};

LiveAdapterState ReadLiveState(const AdapterConfig& adapter);

// Which stored profile an adapter's live state is, judged only by what the profiles set.
class ProfileMatcher {
public:
    struct Match {
        int profile;
        QString profileName;
    };
    struct Result {
        QString adapterName; // "" when the adapter is not chosen or not there
        std::optional<Match> match;
    };

    // Whether the adapter now has what the profile's ticked IP and DNS groups set: DHCP, or
    // exactly the static addresses with their masks and the gateways in order; automatic DNS,
    // or exactly the servers in order. A profile that ticks neither group sets nothing to tell
    // it by and matches nothing.
    static bool Matches(const Profile& profile, const LiveAdapterState& state);

    explicit ProfileMatcher(AdapterConfigService& service);
    // The adapter of the last activated profile, and the profile its live state matches among
    // those that apply to it (the last activated one first, then in number order). Throws
    // PlatformError when the adapters cannot be read.
    Result Check(const IniFile& ini) const;

private:
    AdapterConfigService& service_;
};

} // namespace quillon
