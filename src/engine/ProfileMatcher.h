#pragma once

#include "platform/AdapterState.h"
#include "platform/DesktopProxy.h"

#include <QString>
#include <QStringList>

#include <QList>

#include <optional>
#include <utility>

namespace quillon {

class AdapterConfig;
class IniFile;
class Platform;
struct Profile;

// What an adapter has in effect now, as its current-value readers report it: IPv4 without the
// "0.0.0.0" that stands for no address, and IPv6 apart. The machine's names and its default printer
// are read only when a profile to compare sets them.
struct LiveAdapterState {
    bool dhcp = false;
    QStringList addresses; // with masks[i] the mask of addresses[i]
    QStringList masks;
    QStringList gateways; // in the reported order
    QStringList dnsServers; // in search order
    QString dnsDomain;
    QStringList winsServers; // primary, secondary; blanks dropped
    std::optional<QString> computerName; // NetBIOS form
    std::optional<QString> workgroup;
    std::optional<QString> defaultPrinter;
    std::optional<ProxySettings> proxy; // none where the desktop keeps none or it was not read
    std::optional<Ipv6State> ipv6; // none where the backend does not read IPv6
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

    // Whether the adapter and the machine now have what every ticked group of the profile that
    // can be read back sets: DHCP, or exactly the static addresses with their masks and the
    // gateways in order; automatic DNS, or exactly the servers in order; the PC name, the
    // workgroup, the DNS domain, the first two WINS servers, the default printer, the proxy
    // (as the desktop's programs would use it) and the IPv6 method (under "Use the following"
    // exactly its addresses with their prefixes, its gateway, with its metric where it sets
    // one, and its DNS servers in order). A profile
    // that ticks none of these sets nothing to tell it by and matches nothing; a name or printer
    // it sets that was not read (IPv6 included) counts as different.
    static bool Matches(const Profile& profile, const LiveAdapterState& state);

    explicit ProfileMatcher(Platform& platform);
    // The adapter of the last activated profile, and the profile its live state matches among
    // those that apply to it (the last activated one first, then in number order). Throws
    // PlatformError when the adapters cannot be read.
    Result Check(const IniFile& ini) const;

private:
    void ReadMachineWideValues(const QList<std::pair<QString, Profile>>& candidates,
                               LiveAdapterState& state) const;

    Platform& platform_;
};

} // namespace quillon
