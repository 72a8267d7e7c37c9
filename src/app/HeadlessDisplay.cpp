#include "app/HeadlessDisplay.h"

#include <QByteArray>
#include <QtGlobal>

namespace quillon {

bool PrepareHeadlessDisplay()
{
    const QByteArray offscreen = QByteArrayLiteral("offscreen");
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!noDisplay && qgetenv("QT_QPA_PLATFORM") != offscreen)
        return false;
    qputenv("QT_QPA_PLATFORM", offscreen);
    return true;
}

} // namespace quillon
