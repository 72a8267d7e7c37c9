#pragma once

#include "engine/StartMode.h"

#include <memory>

namespace quillon {

struct ActivationState;
class Platform;
class TForm1;
class Tactivatingform;
class Tinfoform;
class TMAdForm;
class TScriptsForm;

// The program's windows, each made once at start-up and kept for the whole run. Members are
// destroyed in reverse order, the first-made window last.
struct AppWindows {
    std::unique_ptr<Tactivatingform> progress;
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<Tinfoform> options;
    std::unique_ptr<TMAdForm> additionalAddresses;
    std::unique_ptr<TScriptsForm> scripts;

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
