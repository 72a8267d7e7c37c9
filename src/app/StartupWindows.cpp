#include "app/StartupWindows.h"

#include "app/CommandLine.h"
#include "ui/dialogs/TMAdForm.h"
#include "ui/dialogs/TScriptsForm.h"
#include "ui/dialogs/Tactivatingform.h"
#include "ui/dialogs/Tinfoform.h"
#include "ui/main/TForm1.h"

namespace quillon {

AppWindows::AppWindows() = default;
AppWindows::~AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;

namespace {

std::unique_ptr<Tactivatingform> CreateProgressDialog(ActivationState& state, bool mainWindow)
{
    auto dialog = std::make_unique<Tactivatingform>(state);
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
    windows.mainWindow = std::make_unique<TForm1>(platform);
    TForm1* mainWindow = windows.mainWindow.get();
    // A language picked in the options re-texts the main window at once.
    windows.options = std::make_unique<Tinfoform>(platform, [mainWindow](int base) { mainWindow->ApplyLanguage(base); });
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
    windows.additionalAddresses = std::make_unique<TMAdForm>(currentSection, mainWindow);
    windows.scripts = std::make_unique<TScriptsForm>(currentSection);
    windows.scripts->SetCentreOver(mainWindow);
    QObject::connect(windows.additionalAddresses.get(), &TMAdForm::profileStored, mainWindow,
                     &TForm1::SideWindowStored);
    QObject::connect(windows.scripts.get(), &TScriptsForm::profileStored, mainWindow,
                     &TForm1::SideWindowStored);
    mainWindow->SetAdditionalAddressesWindow(windows.additionalAddresses.get());
    mainWindow->SetScriptsWindow(windows.scripts.get());
    return windows;
}

} // namespace quillon
