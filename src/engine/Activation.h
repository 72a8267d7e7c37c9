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
    bool Running = false; // an activation is under way (a second request is refused)
};

ActivationState& TheActivationState();

// Applies the profile named by TheActivationState().ProfileToActivate from settingsPath to the
// machine, reporting into view. Runs on the UI thread; processes events while it works.
void RunActivation(Platform& platform, ActivationView& view, const QString& settingsPath,
                   StartMode mode);

// Hands RunActivation to the UI thread from a worker and ends with it. Frees itself.
void StartActivationWorker(Platform& platform, ActivationView& view, const QString& settingsPath,
                           StartMode mode);

} // namespace quillon
