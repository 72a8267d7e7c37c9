#pragma once

#include "platform/AdapterCheckpoint.h"
#include "rollback/MachineSnapshot.h"
#include "rollback/PendingRestore.h"

#include <QString>

#include <memory>

namespace quillon {

class ActivationProgress;
class ActivationView;
class IniFile;
class Platform;
struct Profile;

// Whether the user is asked to keep the new settings, and for how many seconds.
struct TrialChoice {
    bool ask = false;
    int seconds = 30;
};

// The groups of the machine that the profile's ticked groups change.
std::vector<RestoredGroup> GroupsChangedBy(const Profile& profile);

// The option of the options window, the seconds held to 10..600.
TrialChoice ReadTrialChoice(const IniFile& ini);
int BoundedTrialSeconds(int seconds);

// An activation on trial: before its first change the machine's state is taken and kept in the
// pending file, and a detached watcher stands by to put it back should this program die. An
// adapter whose service keeps checkpoints (NetworkManager) is kept in one instead: the service
// rolls it back by itself, and the watcher puts back only the rest. At the end the user keeps
// the new settings, or the old ones come back and each group is read back and shown restored
// or not.
class SettingsTrial {
public:
    // Takes the snapshot of that adapter and the machine. Throws PlatformError when another
    // activation still waits for its answer, the service refuses a checkpoint, or the snapshot
    // cannot be taken or kept (also when the runtime folder is not ours alone).
    // Only `groups` (those the activation changes) come back and are shown.
    SettingsTrial(Platform& platform, const QString& settingId, int seconds,
                  std::vector<RestoredGroup> groups);
    ~SettingsTrial();
    SettingsTrial(const SettingsTrial&) = delete;
    SettingsTrial& operator=(const SettingsTrial&) = delete;

    // After the last group: asks, unless `restoreNow` (a group failed on the command line's
    // trial, or the network check did), and restores when the answer is not Keep. True when
    // the old state came back. Each group the activation reached shows whether it came back;
    // one that did not says on its row's tooltip what differs.
    bool Decide(ActivationView& view, ActivationProgress& progress, bool restoreNow);

private:
    void Restore(ActivationProgress& progress);

    Platform& platform_;
    std::unique_ptr<AdapterCheckpoint> checkpoint_;
    MachineSnapshot snapshot_;
    int seconds_;
    PendingRestoreFile pendingFile_;
    QString nonce_;
};

} // namespace quillon
