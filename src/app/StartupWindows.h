#pragma once

#include "engine/StartMode.h"

#include <memory>

namespace quillon {

struct ActivationState;
class Platform;
class MainWindow;
class ActivationDialog;
class OptionsWindow;
class AdditionalAddressesWindow;
class ScriptsWindowLibrary;
class WindowHostName;
class NetworkOffer;

// The other windows the main window opens. None is needed for its first paint, so they are made
// once the event loop runs, right after the main window (or the tray icon) is shown.
struct SideWindows {
    std::unique_ptr<OptionsWindow> options; // made on its first opening
    std::unique_ptr<AdditionalAddressesWindow> additionalAddresses;
    std::unique_ptr<ScriptsWindowLibrary> scripts; // the window itself comes on its first opening

    SideWindows();
    ~SideWindows();
};

// The program's windows, each made once and kept for the whole run. Members are destroyed in
// reverse order: the side windows first, the progress dialog last.
class AppWindows {
public:
    // Makes the windows in their fixed order. With -a and -as the progress dialog comes first
    // and is the program's main window; otherwise the main window comes first, the side windows
    // follow once the event loop runs, and the progress dialog, centred over the main window,
    // comes with the first activation.
    AppWindows(StartMode mode, ActivationState& state, Platform& platform);
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    MainWindow& Main() const { return *mainWindow_; }
    // Made now if it is not made yet.
    ActivationDialog& Progress();

private:
    void CreateSideWindows(Platform& platform);
    void MakeProgress(bool programMainWindow);

    ActivationState& state_;
    Platform& platform_;
    // After every activation, a renamed machine's name goes to the windows' host name.
    std::unique_ptr<WindowHostName> hostName_;
    std::unique_ptr<ActivationDialog> progress_;
    // Asks after a successful activation to remember its network.
    std::unique_ptr<NetworkOffer> networkOffer_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<SideWindows> side_;
};

} // namespace quillon
