#pragma once

#include "engine/AdapterDiscovery.h"
#include "engine/StartMode.h"
#include "platform/AdapterConfig.h"

#include <QString>

namespace quillon {

class ActivationProgress;
class ActivationView;
class Platform;
struct Profile;

// The state of the activation, shared with the progress dialog; touched on the UI thread only.
struct ActivationState {
    QString ProfileToActivate;
    bool StopFlag = false;
    bool HadError = false;
    bool SilentRun = false;
    bool Running = false; // an activation is under way or handed over (a second one is refused)
    int TrySeconds = 0; // a trial from the command line: ask to keep within these seconds
    bool Restored = false; // the settings before the activation came back
    bool NetworkCheckFailed = false; // the new network did not answer its check
};

ActivationState& TheActivationState();

// Reads the profile named by TheActivationState().ProfileToActivate and its adapter from
// settingsPath and applies it (ApplyProfile), reporting into view. Runs on the UI thread; processes
// events while it works. An error that stops it (service unreachable, settings.ini not writable, an
// address without a mask, a failed name-server list) shows "Error" on the line under way, with the
// error's text as that line's tooltip (the address line when no group has started yet), and ends in
// the done state.
void RunActivation(Platform& platform, ActivationView& view, const QString& settingsPath,
                   StartMode mode);

// Applies the profile's ticked groups, in their order and with a stop check before each, to every
// configuration in `configs` of the adapter (the one with the entry's setting identifier; an
// empty identifier names none). False when a stop request ended it.
bool ApplyProfile(Platform& platform, ActivationProgress& progress,
                  const AdapterConfigList& configs, const Profile& profile,
                  const AdapterEntry& adapter);

// Hands RunActivation for the current ProfileToActivate to the UI thread from a worker that ends
// with it and frees itself. Returns false, starting nothing, while an activation is under way;
// the caller then only brings the dialog to the front.
bool StartActivationWorker(Platform& platform, ActivationView& view, const QString& settingsPath,
                           StartMode mode);

} // namespace quillon
