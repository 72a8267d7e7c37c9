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
class ScriptsWindowLibrary;

// The other windows the main window opens. None is needed for its first paint, so they are made once
// the event loop runs, right after the main window (or the tray icon) is shown.
struct SideWindows {
    std::unique_ptr<InfoWindow> options;
    std::unique_ptr<AdditionalAddressesWindow> additionalAddresses;
    std::unique_ptr<ScriptsWindowLibrary> scripts; // the window itself comes on its first opening

    SideWindows();
    ~SideWindows();
};

// The program's windows, each made once and kept for the whole run. Members are destroyed in
// reverse order, the first-made window last.
struct AppWindows {
    // With -a and -as the program's main window; otherwise centred over the main window. Made
    // at once in every mode: a running instance shows a handed-over activation in it.
    std::unique_ptr<ActivationDialog> progress;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<SideWindows> side;

    AppWindows();
    ~AppWindows();
    AppWindows(AppWindows&&) noexcept;
    AppWindows& operator=(AppWindows&&) noexcept;
};

// Makes the windows in their fixed order. With -a and -as the progress dialog comes first and
// is the program's main window; otherwise the main window comes first and the progress dialog
// is centred over it. The side windows follow once the event loop runs.
AppWindows CreateWindows(StartMode mode, ActivationState& state, Platform& platform);

} // namespace quillon
