/*
 * Returns the version text fixed at build time through QUILLON_VERSION.
 */
#include "ui/main/ProgramVersion.h"

namespace quillon {

QString ProgramVersion()
{
    return QStringLiteral(QUILLON_VERSION);
}

} // namespace quillon
