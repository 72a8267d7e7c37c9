#include "app/StartupWindows.h"

#include "app/CommandLine.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/dialogs/AdditionalAddressesWindow.h"
#include "ui/dialogs/InfoWindow.h"
#include "ui/dialogs/ScriptsWindow.h"
#include "ui/main/MainWindow.h"

namespace quillon {

AppWindows::AppWindows() = default;
AppWindows::~AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;

namespace {

std::unique_ptr<ActivationDialog> CreateProgressDialog(ActivationState& state, bool mainWindow)
{
    auto dialog = std::make_unique<ActivationDialog>(state);
    dialog->SetProgramMainWindow(mainWindow);
    return dialog;
}

} // namespace

AppWindows CreateWindows(StartMode mode, ActivationState& state, Platform& platform)
{
    AppWindows windows;
    const bool activating = IsActivationMode(mode);
    if (activating)
        windows.progress = CreateProgressDialog(state, true);
    // Reads the start-up settings, creates missing profile sections and selects the language.
    windows.mainWindow = std::make_unique<MainWindow>(platform);
    MainWindow* mainWindow = windows.mainWindow.get();
    // A language picked in the options re-texts the main window at once.
    windows.options = std::make_unique<InfoWindow>(
        platform, [mainWindow](int base) { mainWindow->ApplyLanguage(base); });
    windows.options->SetCentreOver(mainWindow);
    mainWindow->SetOptionsWindow(windows.options.get());
    if (!activating) {
        windows.progress = CreateProgressDialog(state, false);
        windows.progress->SetCentreOver(windows.mainWindow.get());
    }
    windows.mainWindow->SetProgressDialog(windows.progress.get());

    // Both side windows remember the profile they were opened for, so OK writes that one even
    // when the main window has switched tabs meanwhile.
    const auto currentSection = [mainWindow] { return mainWindow->CurrentSection(); };
    windows.additionalAddresses =
        std::make_unique<AdditionalAddressesWindow>(currentSection, mainWindow);
    windows.scripts = std::make_unique<ScriptsWindow>(currentSection);
    windows.scripts->SetCentreOver(mainWindow);
    QObject::connect(windows.additionalAddresses.get(), &AdditionalAddressesWindow::profileStored,
                     mainWindow, &MainWindow::SideWindowStored);
    QObject::connect(windows.scripts.get(), &ScriptsWindow::profileStored, mainWindow,
                     &MainWindow::SideWindowStored);
    mainWindow->SetAdditionalAddressesWindow(windows.additionalAddresses.get());
    mainWindow->SetScriptsWindow(windows.scripts.get());
    return windows;
}

} // namespace quillon
