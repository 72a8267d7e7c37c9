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

// One program's activation, shared by the engine and the progress dialog's button; touched on
// the UI thread only.
struct ActivationState {
    bool StopFlag = false;
    bool HadError = false;
    bool SilentRun = false;
    bool Running = false; // an activation is under way or handed over (a second one is refused)
    bool Restored = false; // the settings before the activation came back
    bool NetworkCheckFailed = false; // the new network did not answer its check
};

// What to activate: a profile section of a settings file.
struct ActivationRequest {
    QString settingsPath;
    QString section;
    StartMode mode = StartMode::Normal;
    int trialSeconds = 0; // a trial from the command line: ask to keep within these seconds
};

// Reads the request's profile and its adapter from its settings file, in one reading, and
// applies it (ApplyProfile), reporting into view. Runs on the UI thread. An error that stops it
// (service unreachable, settings.ini not writable, an address without a mask, a failed
// name-server list) fails the group under way with the error's text as the reason (the address
// group when none has started yet), and finishes.
void RunActivation(Platform& platform, ActivationView& view, ActivationState& state,
                   const ActivationRequest& request);

// Applies the profile's ticked groups, in their order and with a stop check before each, to every
// configuration in `configs` of the adapter (the one with the entry's setting identifier; an
// empty identifier names none). False when a stop request ended it.
bool ApplyProfile(Platform& platform, ActivationProgress& progress,
                  const AdapterConfigList& configs, const Profile& profile,
                  const AdapterEntry& adapter);

// Hands RunActivation to the UI thread from a worker that ends with it and frees itself.
// Returns false, starting nothing, while an activation is under way; the caller then only
// brings the dialog to the front.
bool StartActivationWorker(Platform& platform, ActivationView& view, ActivationState& state,
                           const ActivationRequest& request);

} // namespace quillon
