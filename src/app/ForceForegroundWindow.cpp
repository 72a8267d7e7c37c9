/*
 * Restores, raises and activates a window through Qt.
 */
#include "app/ForceForegroundWindow.h"

#include <QWidget>

namespace quillon {

bool ForceForegroundWindow(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    if (window.isActiveWindow())
        return true;
    window.raise();
    window.activateWindow();
    // Activation may come later through the event loop, so false can mean not yet.
    return window.isActiveWindow();
}

} // namespace quillon
