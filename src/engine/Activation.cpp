#include "engine/Activation.h"

#include "engine/ActivationAddresses.h"
#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "engine/IdentityAppliers.h"
#include "engine/Scripts.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
#include "settings/Lists.h"
#include "settings/ProfileRecord.h"
#include "settings/SettingsKeys.h"

#include <functional>

namespace quillon {

ActivationState& TheActivationState()
{
    static ActivationState state;
    return state;
}

namespace {

// What one activation takes from settings.ini.
struct ActivationSettings {
    ProfileRecord profile;
    QString settingId;
};

bool IsSilentRun(StartMode mode, const IniFile& ini)
{
    switch (mode) {
    case StartMode::ActivateSilent:
        return true;
    case StartMode::Activate:
        return false;
    default:
        return ReadBoolSetting(ini, SettingKey::SilentMode);
    }
}

ActivationSettings ReadActivationSettings(const QString& settingsPath, const QString& section,
                                          StartMode mode, ActivationState& state,
                                          ActivationView& view)
{
    IniFile ini(settingsPath);
    state.SilentRun = IsSilentRun(mode, ini);
    WriteTextSetting(ini, SettingKey::LastActive, section);
    ActivationSettings settings;
    settings.profile = ReadProfile(ini, section, ProfileReader::Activation);
    view.SetCaption(settings.profile.name);
    settings.settingId = ini.readString(QStringLiteral("Device") + settings.profile.deviceId,
                                        QStringLiteral("SettingID"), QString());
    return settings;
}

QStringList Entries(const QString& storedList)
{
    return SplitList(storedList, QLatin1Char('|'));
}

// Runs the ticked groups on the profile's adapter, a stop check before each. False when a stop
// request ended it.
bool ApplyGroups(Platform& platform, ActivationProgress& progress, AdapterConfig& adapter,
                 const ActivationSettings& settings)
{
    const ProfileRecord& p = settings.profile;
    const std::function<void()> groups[] = {
        [&] {
            if (p.chkScript)
                RunBeforeScript(progress, platform.shell(), p.scriptPath, p.scriptDelayBefore);
            // The address line shows that it is next before the stop check that may skip it.
            if (p.chkIP)
                progress.ShowResult(ResultLine::IP, step::UnderWay);
        },
        [&] {
            if (p.chkIP)
                ApplyAddresses(progress, adapter, p.ipRadio, Entries(p.ipList),
                               Entries(p.gatewayList));
        },
        [&] {
            if (p.chkDNS)
                ApplyDNSServers(progress, adapter, p.dnsRadio, Entries(p.dnsList));
        },
        [&] {
            if (p.chkComputername && !p.computerName.isEmpty())
                ApplyComputerName(progress, platform.identity(), p.computerName);
        },
        [&] {
            if (p.chkWorkgroup && !p.workgroup.isEmpty())
                ApplyWorkgroup(progress, platform.identity(), p.workgroup);
        },
        [&] {
            if (p.chkDNSDomain)
                ApplyDNSDomain(progress, adapter, p.dnsDomain);
        },
        [&] {
            if (p.chkWINS)
                ApplyWINSServers(progress, adapter, platform.adapters(), settings.settingId,
                                 Entries(p.winsList));
        },
        [&] {
            if (p.chkPrinter)
                ApplyDefaultPrinter(progress, platform.printers(), p.printerName);
        },
        [&] {
            if (p.chkScript)
                RunAfterScript(progress, platform.shell(), p.scriptPath2, p.scriptDelayAfter);
        },
    };
    for (const std::function<void()>& group : groups) {
        if (progress.CancelRequested())
            return false;
        group();
    }
    return true;
}

struct ActivationRequest {
    QString settingsPath;
    QString section;
    StartMode mode;
};

// Whether the activation reaches the done state: a stop request before the adapter search
// leaves the dialog cancelled but not done.
bool ApplyProfile(Platform& platform, ActivationView& view, ActivationProgress& progress,
                  const ActivationRequest& request, ActivationState& state)
{
    const AdapterConfigList adapters = platform.adapters().Connect();
    const ActivationSettings settings =
        ReadActivationSettings(request.settingsPath, request.section, request.mode, state, view);
    if (progress.CancelRequested())
        return false;
    // An empty identifier names no adapter (none chosen, or the entry is gone), even when a
    // configuration reports none of its own.
    if (settings.settingId.isEmpty())
        return true;
    for (const auto& adapter : adapters) {
        if (adapter->SettingID() != settings.settingId)
            continue;
        if (!ApplyGroups(platform, progress, *adapter, settings))
            break;
    }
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

void RunActivation(Platform& platform, ActivationView& view, const QString& settingsPath,
                   StartMode mode)
{
    ActivationState& state = TheActivationState();
    // Taken before any event is processed: a refused second request may overwrite it.
    const ActivationRequest request{settingsPath, state.ProfileToActivate, mode};
    const RunningMark running(state);
    ActivationProgress progress(view, state, mode);
    progress.StartProgress();
    try {
        if (ApplyProfile(platform, view, progress, request, state))
            progress.FinishProgress();
    } catch (const std::exception& error) {
        progress.FailAndFinish(error);
    }
}

} // namespace quillon
