// The entry of the quillon-scripts library, which ScriptsWindowLibrary loads.
#include "ui/dialogs/ScriptsWindowLibrary.h"
#include "ui/scripts/ScriptsWindow.h"

extern "C" Q_DECL_EXPORT QWidget*
quillon_make_scripts_window(const quillon::ScriptsWindowSetup& setup)
{
    auto* window = new quillon::ScriptsWindow(setup.currentSection);
    window->SetCentreOver(setup.centreOver);
    QObject::connect(window, &quillon::ScriptsWindow::profileStored, window, setup.profileStored);
    return window;
}
