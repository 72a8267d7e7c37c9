#include "app/StartupWindows.h"

#include "app/CommandLine.h"
#include "ui/dialogs/Tactivatingform.h"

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

AppWindows CreateWindows(StartMode mode, ActivationState& state)
{
    AppWindows windows;
    const bool activating = IsActivationMode(mode);
    if (activating)
        windows.progress = CreateProgressDialog(state, true);
    if (!activating)
        windows.progress = CreateProgressDialog(state, false);
    return windows;
}

} // namespace quillon
