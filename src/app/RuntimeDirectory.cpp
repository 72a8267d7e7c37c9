/*
 * Fills in XDG_RUNTIME_DIR outside Windows when it is unset or empty, and leaves it alone when no
 * private folder is available.
 */
#include "app/RuntimeDirectory.h"

#ifndef _WIN32
#include "platform/linux/system/RuntimeFolder.h"

#include <QFile>
#include <QtGlobal>
#endif

namespace quillon {

void ProvideRuntimeDirectory()
{
#ifndef _WIN32
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = PrivateTemporaryFolder();
    if (!folder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
#endif
}

} // namespace quillon
