#include "engine/Activation.h"

#include "engine/ActivationAddresses.h"
#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "engine/AdapterDiscovery.h"
#include "engine/IdentityAppliers.h"
#include "engine/Ipv6Applier.h"
#include "engine/NetworkCheck.h"
#include "engine/ProxyApplier.h"
#include "engine/Scripts.h"
#include "engine/SettingsTrial.h"
#include "platform/Platform.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <functional>

namespace quillon {

namespace {

// What one activation takes from settings.ini: the profile, the adapter it applies to, and the
// options that follow it.
struct ActivationSettings {
    Profile profile;
    AdapterEntry adapter;
    NetworkCheckChoice check;
    TrialChoice trial;
};

bool IsSilentRun(StartMode mode, const IniFile& ini)
{
    switch (mode) {
    case StartMode::ActivateSilent:
    case StartMode::Trial:
        return true;
    case StartMode::Activate:
        return false;
    default:
        return ReadBoolSetting(ini, SettingKey::SilentMode);
    }
}

ActivationSettings ReadActivationSettings(const ActivationRequest& request, ActivationState& state,
                                          ActivationProgress& progress)
{
    IniFile ini(request.settingsPath);
    state.SilentRun = IsSilentRun(request.mode, ini);
    WriteTextSetting(ini, SettingKey::LastActive, request.section);
    ActivationSettings settings;
    settings.profile = LoadProfile(ini, request.section, ProfileReader::Activation);
    progress.ShowProfileName(settings.profile.name);
    settings.adapter = ReadProfileAdapter(ini, settings.profile);
    settings.check = ReadNetworkCheckChoice(ini, request.section);
    settings.check.ipv6 =
        settings.profile.groups.ipv6 && settings.profile.ipv6.method == Ipv6Method::Manual;
    settings.trial =
        request.trialSeconds > 0 ? TrialChoice{true, request.trialSeconds} : ReadTrialChoice(ini);
    return settings;
}

void CommitBeforeFailure(ActivationProgress& progress, AdapterConfig& config)
{
    try {
        ShowCommittedGroups(progress, config);
    } catch (const std::exception&) {
        // The rows still waiting fail with the first failure's words.
    }
}

// Runs the ticked groups of the profile on one configuration of its adapter, a stop check
// before each. False when a stop request ended it.
bool ApplyGroups(Platform& platform, ActivationProgress& progress, AdapterConfig& config,
                 const Profile& p, const AdapterEntry& adapter)
{
    const ProfileGroups& on = p.groups;
    ScriptStart before;
    const std::function<void()> groups[] = {
        [&] {
            if (on.scripts)
                before = RunBeforeScript(progress, platform.shell(), p.scripts.before);
            // The address row shows that it is next before the stop check that may skip it.
            if (on.addresses)
                progress.ShowResult(ResultRow::IP, StepCode::UnderWay);
        },
        [&] {
            if (on.addresses)
                ApplyAddresses(progress, config, p);
        },
        [&] {
            if (on.ipv6)
                ApplyIpv6(progress, config, p.ipv6);
        },
        [&] {
            if (on.dnsServers)
                ApplyDNSServers(progress, config, p);
        },
        [&] {
            if (on.computerName && !p.computerName.isEmpty())
                ApplyComputerName(progress, platform.identity(), p.computerName);
        },
        [&] {
            if (on.workgroup && !p.workgroup.isEmpty())
                ApplyWorkgroup(progress, platform.identity(), p.workgroup);
        },
        [&] {
            if (on.dnsDomain)
                ApplyDNSDomain(progress, config, p.dnsDomain);
        },
        [&] {
            if (on.winsServers)
                ApplyWINSServers(progress, config, platform.adapters(), adapter.settingId,
                                 p.winsServers);
        },
        // After every group the adapter's service may gather (the apply service takes the
        // machine's names and WINS in the same request).
        [&] { ShowCommittedGroups(progress, config); },
        [&] {
            if (on.printer)
                ApplyDefaultPrinter(progress, platform.printers(), p.printerName);
        },
        [&] {
            if (on.proxy)
                ApplyProxy(progress, platform.desktopProxy(), p.proxy);
        },
        [&] {
            if (on.scripts)
                RunAfterScript(progress, platform.shell(), p.scripts.after, before);
        },
    };
    // One authorization for every change of the activation, where the system asks for one.
    const std::unique_ptr<ChangeSession> session = platform.OpenChangeSession();
    config.BeginChanges();
    for (const std::function<void()>& group : groups) {
        if (progress.CancelRequested()) {
            // The groups gathered before the stop request are made, as they would have been
            // one by one.
            ShowCommittedGroups(progress, config);
            return false;
        }
        try {
            group();
        } catch (const std::exception&) {
            // So are those gathered before a group that failed; the failure is what is told.
            CommitBeforeFailure(progress, config);
            throw;
        }
    }
    return true;
}

bool AdapterPresent(const AdapterConfigList& configs, const QString& settingId)
{
    return !settingId.isEmpty()
        && std::any_of(configs.begin(), configs.end(),
                       [&](const auto& config) { return config->SettingID() == settingId; });
}

// Whether the activation reaches the done state: a stop request before the adapter search
// leaves the dialog cancelled but not done.
bool ReadAndApply(Platform& platform, ActivationView& view, ActivationProgress& progress,
                  const ActivationRequest& request, ActivationState& state)
{
    // Connected before settings.ini is touched: an unreachable service leaves it as it was.
    const AdapterConfigList configs = platform.adapters().Connect();
    const ActivationSettings settings = ReadActivationSettings(request, state, progress);
    if (progress.CancelRequested())
        return false;
    const TrialChoice& trial = settings.trial;
    const bool commandLineTrial = request.trialSeconds > 0;
    const QString& settingId = settings.adapter.settingId;
    // After the last group, unless the activation was stopped or its adapter is not there.
    const auto checkNetwork = [&](bool applied) {
        if (!applied || !settings.check.enabled || !AdapterPresent(configs, settingId))
            return true;
        const bool answered = CheckNetwork(platform, progress, settingId, settings.check);
        state.NetworkCheckFailed = !answered;
        return answered;
    };
    if (!trial.ask || settingId.isEmpty()) {
        checkNetwork(ApplyProfile(platform, progress, configs, settings.profile, settings.adapter));
        return true;
    }
    SettingsTrial onTrial(platform, settingId, trial.seconds, GroupsChangedBy(settings.profile));
    bool applied = false;
    bool answered = true;
    try {
        applied = ApplyProfile(platform, progress, configs, settings.profile, settings.adapter);
        if (!(commandLineTrial && state.HadError))
            answered = checkNetwork(applied);
    } catch (const std::exception&) {
        // Broken off midway, nobody is asked: what was changed so far goes back at once.
        state.Restored = onTrial.Decide(view, progress, true);
        throw;
    }
    // A network that does not answer is not worth the user's waiting: it goes back at once.
    state.Restored = onTrial.Decide(view, progress,
                                    !applied || !answered || (commandLineTrial && state.HadError));
    return true;
}

// Marks the activation as under way for as long as it runs, whichever way it ends.
class RunningMark {
public:
    explicit RunningMark(ActivationState& state) : state_(state) { state_.Running = true; }
    ~RunningMark() { state_.Running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    ActivationState& state_;
};

} // namespace

bool ApplyProfile(Platform& platform, ActivationProgress& progress,
                  const AdapterConfigList& configs, const Profile& profile,
                  const AdapterEntry& adapter)
{
    const QString& settingId = adapter.settingId;
    // An empty identifier names no adapter (none chosen, or the entry is gone), even when a
    // configuration reports none of its own.
    if (settingId.isEmpty())
        return true;
    for (const auto& config : configs) {
        if (config->SettingID() != settingId)
            continue;
        if (!ApplyGroups(platform, progress, *config, profile, adapter))
            return false;
    }
    return true;
}

void RunActivation(Platform& platform, ActivationView& view, ActivationState& state,
                   const ActivationRequest& request)
{
    const RunningMark running(state);
    state.Restored = false;
    state.NetworkCheckFailed = false;
    ActivationProgress progress(view, state, request.mode, request.section);
    progress.StartProgress();
    try {
        if (ReadAndApply(platform, view, progress, request, state))
            progress.FinishProgress();
    } catch (const std::exception& error) {
        progress.FailAndFinish(error);
    }
}

} // namespace quillon
