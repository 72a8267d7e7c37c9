/*
 * Judges from environment variables alone whether the program runs unseen, and if so writes the
 * platform choice back to QT_QPA_PLATFORM, which Qt reads when the application object is made.
 */
#include "app/HeadlessDisplay.h"

#include <QByteArray>
#include <QtGlobal>

namespace quillon {

namespace {

const QByteArray kOffscreen = QByteArrayLiteral("offscreen");

} // namespace

bool DisplayIsMissing()
{
#ifdef _WIN32
    // A Windows session always has its desktop.
    return false;
#else
    // A variable set to an empty string counts as missing too.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

bool OffscreenIsAsked()
{
    return qgetenv("QT_QPA_PLATFORM") == kOffscreen;
}

bool PrepareHeadlessDisplay()
{
    if (!DisplayIsMissing() && !OffscreenIsAsked())
        return false;
    qputenv("QT_QPA_PLATFORM", kOffscreen);
    return true;
}

} // namespace quillon
