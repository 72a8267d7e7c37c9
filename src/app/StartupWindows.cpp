#include "app/StartupWindows.h"

#include "app/CommandLine.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/dialogs/AdditionalAddressesWindow.h"
#include "ui/dialogs/InfoWindow.h"
#include "ui/dialogs/ScriptsWindowLibrary.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/AfterFirstPaint.h"

#include <QTimer>

namespace quillon {

SideWindows::SideWindows() = default;
SideWindows::~SideWindows() = default;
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

void CreateSideWindows(SideWindows& windows, MainWindow* mainWindow, Platform& platform)
{
    // A language picked in the options re-texts the main window at once.
    windows.options = std::make_unique<InfoWindow>(
        platform, [mainWindow](int base) { mainWindow->ApplyLanguage(base); });
    windows.options->SetCentreOver(mainWindow);
    mainWindow->SetOptionsWindow(windows.options.get());

    // Both side windows remember the profile they were opened for, so OK writes that one even
    // when the main window has switched tabs meanwhile.
    const auto currentSection = [mainWindow] { return mainWindow->CurrentSection(); };
    windows.additionalAddresses =
        std::make_unique<AdditionalAddressesWindow>(currentSection, mainWindow);
    windows.scripts = std::make_unique<ScriptsWindowLibrary>(
        ScriptsWindowSetup{currentSection, mainWindow, [mainWindow](const QString& section) {
                               mainWindow->SideWindowStored(section);
                           }});
    QObject::connect(windows.additionalAddresses.get(), &AdditionalAddressesWindow::profileStored,
                     mainWindow, &MainWindow::SideWindowStored);
    mainWindow->SetAdditionalAddressesWindow(windows.additionalAddresses.get());
    ScriptsWindowLibrary* scripts = windows.scripts.get();
    mainWindow->SetScriptsWindow([scripts]() -> QWidget& { return scripts->Window(); });
}

} // namespace

AppWindows CreateWindows(StartMode mode, ActivationState& state, Platform& platform)
{
    AppWindows windows;
    const bool activating = IsActivationMode(mode);
    if (activating)
        windows.progress = CreateProgressDialog(state, true);
    // Reads the start-up settings, creates missing profile sections and selects the language.
    windows.mainWindow = std::make_unique<MainWindow>(platform, mode);
    if (!activating) {
        windows.progress = CreateProgressDialog(state, false);
        windows.progress->SetCentreOver(windows.mainWindow.get());
    }
    windows.mainWindow->SetProgressDialog(windows.progress.get());
    windows.side = std::make_unique<SideWindows>();
    const auto createSideWindows = [side = windows.side.get(),
                                    mainWindow = windows.mainWindow.get(),
                                    &platform] { CreateSideWindows(*side, mainWindow, platform); };
    // A shown main window paints first; otherwise they come on the first turn of the event loop.
    if (mode == StartMode::Normal)
        RunAfterFirstPaint(*windows.mainWindow, createSideWindows);
    else
        QTimer::singleShot(0, windows.mainWindow.get(), createSideWindows);
    return windows;
}

} // namespace quillon
