/*
 * Picks the start mode from one argument; case and spaces count, so "-A", "-a " and an empty
 * string all give Normal.
 */
#include "engine/StartMode.h"

namespace quillon {

StartMode StartModeFromArgument(const QString& firstArgument)
{
    if (firstArgument == QLatin1String("-a"))
        return StartMode::Activate;
    if (firstArgument == QLatin1String("-as"))
        return StartMode::ActivateSilent;
    if (firstArgument == QLatin1String("--try"))
        return StartMode::Trial;
    if (firstArgument == QLatin1String("-h"))
        return StartMode::Hidden;
    return StartMode::Normal;
}

} // namespace quillon
