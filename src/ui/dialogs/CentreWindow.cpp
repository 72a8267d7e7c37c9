/*
 * Places a window over a visible other one, or else within the part of its screen that panels
 * leave free; with neither, it stays where it is.
 */
#include "ui/dialogs/CentreWindow.h"

#include <QScreen>
#include <QWidget>

namespace quillon {

void CentreWindow(QWidget& window, const QWidget* over)
{
    const QScreen* screen = window.screen();
    const QRect area = over != nullptr && over->isVisible() ? over->frameGeometry()
        : screen != nullptr                                 ? screen->availableGeometry()
                                                            : QRect();
    if (area.isValid())
        window.move(area.center() - window.rect().center());
}

} // namespace quillon
