#include "engine/SettingsTrial.h"

#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "groups/ProfileGroupTable.h"
#include "lang/LangText.h"
#include "platform/AdapterConfig.h"
#include "platform/CompanionProgram.h"
#include "platform/PlatformError.h"
#include "rollback/PendingRestore.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>

namespace quillon {

namespace {

constexpr int MinSeconds = 10;
constexpr int MaxSeconds = 600;
// Before the question is asked the watcher waits for the groups as well: they may take this
// long (a DHCP lease, an authorization typed in).
constexpr int GroupsMarginSeconds = 300;
// A checkpoint's service rolls back by itself this long after the question's time, so that
// ours comes first while this program runs.
constexpr int CheckpointMarginSeconds = 10;

const char* const kWatcherName = "quillon-restore-watcher";

// A name box without a name changes nothing.
bool ChangesSomething(const Profile& profile, const ProfileGroupRow& group)
{
    switch (group.row) {
    case ResultRow::Computername:
        return !profile.computerName.isEmpty();
    case ResultRow::Workgroup:
        return !profile.workgroup.isEmpty();
    default:
        return true;
    }
}

PendingRestore Pending(const MachineSnapshot& snapshot, int seconds, const QString& nonce)
{
    return {snapshot, QDateTime::currentDateTimeUtc().addSecs(seconds),
            static_cast<pid_t>(QCoreApplication::applicationPid()), nonce};
}

} // namespace

std::vector<RestoredGroup> GroupsChangedBy(const Profile& profile)
{
    std::vector<RestoredGroup> groups;
    for (const ProfileGroupRow& group : kProfileGroupRows) {
        if (group.restored && profile.groups.*group.tick && ChangesSomething(profile, group))
            groups.push_back(*group.restored);
    }
    // Put back in the restore's own order.
    std::sort(groups.begin(), groups.end());
    return groups;
}

int BoundedTrialSeconds(int seconds)
{
    // For example, 5 becomes 10 and 900 becomes 600.
    return std::clamp(seconds, MinSeconds, MaxSeconds);
}

TrialChoice ReadTrialChoice(const IniFile& ini)
{
    return {ReadBoolSetting(ini, SettingKey::AskToKeep),
            BoundedTrialSeconds(ReadIntegerSetting(ini, SettingKey::AskToKeepSeconds))};
}

SettingsTrial::SettingsTrial(Platform& platform, const QString& settingId, int seconds,
                             std::vector<RestoredGroup> groups)
    : platform_(platform),
      seconds_(seconds),
      pendingFile_(PendingRestoreFile::Default()),
      nonce_(PendingRestore::NewNonce())
{
    if (!pendingFile_.ok())
        throw PlatformError(
            ("the settings before the change cannot be kept: " + pendingFile_.error())
                .toStdString());
    if (const auto pending = pendingFile_.load()) {
        if (pending->awaitsAnswer())
            throw PlatformError("another activation is waiting to be kept or restored");
        // Its program is gone (or stuck): its watcher restores or has restored it; ours starts
        // afresh.
    }
    const std::unique_ptr<AdapterConfig> adapter = FindAdapter(platform, settingId);
    checkpoint_ = adapter->TakeCheckpoint(seconds + GroupsMarginSeconds + CheckpointMarginSeconds);
    snapshot_ = TakeSnapshot(platform, *adapter);
    snapshot_.adapterCheckpointed = checkpoint_ != nullptr;
    snapshot_.groups = std::move(groups);
    if (!pendingFile_.save(Pending(snapshot_, seconds + GroupsMarginSeconds, nonce_)))
        throw PlatformError(
            ("the settings before the change cannot be kept in " + pendingFile_.path())
                .toStdString());
    const QString watcher = FindCompanionProgram(QLatin1String(kWatcherName));
    if (watcher.isEmpty() || !QProcess::startDetached(watcher, {pendingFile_.path(), nonce_})) {
        pendingFile_.remove();
        throw PlatformError("quillon-restore-watcher cannot be started");
    }
}

SettingsTrial::~SettingsTrial()
{
    pendingFile_.remove();
}

bool SettingsTrial::Decide(ActivationView& view, ActivationProgress& progress, bool restoreNow)
{
    if (!restoreNow) {
        // The watcher's deadline now follows the question's.
        pendingFile_.save(Pending(snapshot_, seconds_, nonce_));
        if (checkpoint_)
            checkpoint_->RollBackAfter(seconds_ + CheckpointMarginSeconds);
        if (view.AskToKeep(seconds_) == KeepAnswer::Keep) {
            if (checkpoint_)
                checkpoint_->Keep();
            return false;
        }
    }
    Restore(progress);
    return true;
}

void SettingsTrial::Restore(ActivationProgress& progress)
{
    const bool rolledBack = !checkpoint_ || checkpoint_->RollBack();
    for (const GroupRestore& group : RestoreSnapshot(platform_, snapshot_)) {
        const ResultRow row = GroupRowOf(group.group).row;
        // A group broken off or stopped before it ran changed nothing.
        if (!progress.Reached(row))
            continue;
        const bool restored = group.restored && (rolledBack || !InAdapterCheckpoint(group.group));
        progress.ShowRestored(row, restored,
                              restored || !group.difference.isEmpty()
                                  ? group.difference
                                  : QStringLiteral("the service did not roll the adapter back"));
    }
}

} // namespace quillon
