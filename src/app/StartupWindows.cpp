#include "app/StartupWindows.h"

#include "app/CommandLine.h"
#include "platform/Platform.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/dialogs/AdditionalAddressesWindow.h"
#include "ui/dialogs/OptionsWindow.h"
#include "ui/dialogs/ScriptsWindowLibrary.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NetworkOffer.h"
#include "ui/widgets/AfterFirstPaint.h"
#include "ui/widgets/WindowHostName.h"

#include <QTimer>

namespace quillon {

SideWindows::SideWindows() = default;
SideWindows::~SideWindows() = default;
AppWindows::~AppWindows() = default;

namespace {

void FillSideWindows(SideWindows& windows, MainWindow* mainWindow, Platform& platform)
{
    // Made on its first opening: most runs never open it. A language picked in it re-texts the
    // main window at once.
    mainWindow->SetOptionsWindow([&windows, mainWindow, &platform]() -> QWidget& {
        if (!windows.options) {
            windows.options = std::make_unique<OptionsWindow>(
                platform, [mainWindow](int base) { mainWindow->ApplyLanguage(base); });
            windows.options->SetCentreOver(mainWindow);
        }
        return *windows.options;
    });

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

AppWindows::AppWindows(StartMode mode, ActivationState& state, Platform& platform)
    : state_(state),
      platform_(platform),
      hostName_(std::make_unique<WindowHostName>(platform.identity()))
{
    if (IsActivationMode(mode))
        MakeProgress(true);
    // Reads the start-up settings, creates missing profile sections and selects the language.
    mainWindow_ = std::make_unique<MainWindow>(platform, mode);
    mainWindow_->SetProgressDialog([this]() -> ActivationDialog& { return Progress(); }, state_);
    side_ = std::make_unique<SideWindows>();
    // A shown main window paints first; otherwise they come on the first turn of the event loop.
    const auto createSideWindows = [this, &platform] { CreateSideWindows(platform); };
    if (mode == StartMode::Normal)
        RunAfterFirstPaint(*mainWindow_, createSideWindows);
    else
        QTimer::singleShot(0, mainWindow_.get(), createSideWindows);
}

ActivationDialog& AppWindows::Progress()
{
    if (!progress_) {
        MakeProgress(false);
        progress_->SetCentreOver(mainWindow_.get());
    }
    return *progress_;
}

void AppWindows::MakeProgress(bool programMainWindow)
{
    progress_ = std::make_unique<ActivationDialog>(state_);
    progress_->SetProgramMainWindow(programMainWindow);
    QObject::connect(progress_.get(), &ActivationDialog::activationEnded, hostName_.get(),
                     &WindowHostName::CheckSoon);
    // A start that only applies (-a, -as) ends with the activation: nobody to ask.
    if (!programMainWindow) {
        networkOffer_ = std::make_unique<NetworkOffer>(platform_, *mainWindow_);
        QObject::connect(progress_.get(), &ActivationDialog::activationEnded, networkOffer_.get(),
                         [this](const ActivationOutcome& outcome) {
                             networkOffer_->AfterActivation(state_, outcome);
                         });
    }
}

void AppWindows::CreateSideWindows(Platform& platform)
{
    FillSideWindows(*side_, mainWindow_.get(), platform);
}

} // namespace quillon
