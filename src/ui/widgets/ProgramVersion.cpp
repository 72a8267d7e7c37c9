/*
 * Turns the version literal defined by the build into a QString.
 */
#include "ui/widgets/ProgramVersion.h"

namespace quillon {

QString ProgramVersion()
{
    return QStringLiteral(QUILLON_VERSION);
}

} // namespace quillon
