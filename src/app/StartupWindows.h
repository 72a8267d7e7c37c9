#pragma once

#include "engine/StartMode.h"

#include <memory>

namespace quillon {

struct ActivationState;
class Platform;
class MainWindow;
class ActivationDialog;
class InfoWindow;
class AdditionalAddressesWindow;
class ScriptsWindow;

// The program's windows, each made once at start-up and kept for the whole run. Members are
// destroyed in reverse order, the first-made window last.
struct AppWindows {
    std::unique_ptr<ActivationDialog> progress;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<InfoWindow> options;
    std::unique_ptr<AdditionalAddressesWindow> additionalAddresses;
    std::unique_ptr<ScriptsWindow> scripts;

    AppWindows();
    ~AppWindows();
    AppWindows(AppWindows&&) noexcept;
    AppWindows& operator=(AppWindows&&) noexcept;
};

// Makes the windows in their fixed order. With -a and -as the progress dialog comes first and
// is the program's main window; otherwise the main window comes first and the progress dialog
// is centred over it.
AppWindows CreateWindows(StartMode mode, ActivationState& state, Platform& platform);

} // namespace quillon
