#include "app/RuntimeDirectory.h"

#include "platform/linux/RuntimeFolder.h"

#include <QFile>
#include <QtGlobal>

namespace quillon {

void ProvideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = PrivateTemporaryFolder();
    if (!folder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

} // namespace quillon
