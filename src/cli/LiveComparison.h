#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

class Platform;
struct Profile;

// What applying a profile would change, judged by what can be read back from the adapter and
// the machine (scripts run every time and are not weighed).
struct LiveComparison {
    bool adapterPresent = false;
    QString adapterName;
    QStringList changes; // stable names of the groups that differ: "addresses", "dnsServers", ...
    bool matches = false; // the profile sets something and all of it is in effect
};

// settingId: the adapter the profile applies to here ("" for none). Throws PlatformError when
// the adapters cannot be read.
LiveComparison CompareWithLiveState(Platform& platform, const Profile& profile,
                                    const QString& settingId);

} // namespace quillon
