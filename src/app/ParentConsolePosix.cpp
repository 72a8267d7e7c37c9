#include "app/ParentConsole.h"

namespace quillon {

void AttachParentConsoleFor(const CommandLine&)
{
}

// A terminal beside a display watches the dialog; only a start without one prints its results.
bool ResultLinesReachTheStarter()
{
    return false;
}

} // namespace quillon
