#pragma once

#include "engine/StartMode.h"

#include <QString>

namespace quillon {

class ActivationView;
class Platform;

// The state of the activation, shared with the progress dialog; touched on the UI thread only.
struct ActivationState {
    QString ProfileToActivate;
    bool StopFlag = false;
    bool HadError = false;
    bool SilentRun = false;
    bool Running = false; // an activation is under way or handed over (a second one is refused)
};

ActivationState& TheActivationState();

// Applies the profile named by TheActivationState().ProfileToActivate from settingsPath to the
// machine, reporting into view. Runs on the UI thread; processes events while it works. An error
// that stops it (service unreachable, settings.ini not writable, an address without a mask, a
// failed name-server list) shows "Error" on the line under way, with the error's text as that
// line's tooltip (the address line when no group has started yet), and ends in the done state.
void RunActivation(Platform& platform, ActivationView& view, const QString& settingsPath,
                   StartMode mode);

// Hands RunActivation for the current ProfileToActivate to the UI thread from a worker that ends
// with it and frees itself. Returns false, starting nothing, while an activation is under way;
// the caller then only brings the dialog to the front.
bool StartActivationWorker(Platform& platform, ActivationView& view, const QString& settingsPath,
                           StartMode mode);

} // namespace quillon
