/*
 * Builds the simulated platform over a state file or a state in memory, and passes reads and
 * replacements of the whole state on to its SimMachine.
 */
#include "platform/sim/SimPlatform.h"

#include "platform/FileContentsWatch.h"

namespace quillon {

SimPlatform::SimPlatform(const QString& stateFile) : stateFile_(stateFile), machine_(stateFile)
{
}

SimPlatform::SimPlatform(SimState state) : machine_(std::move(state))
{
}

SimState SimPlatform::state()
{
    const SimState* current = machine_.read();
    return current ? *current : SimState{};
}

std::unique_ptr<LinkWatch> SimPlatform::WatchLinks(LinksChanged changed)
{
    // Empty for a machine in memory, which leaves nothing to watch.
    if (stateFile_.isEmpty())
        return nullptr;
    return std::make_unique<FileContentsWatch>(stateFile_, std::move(changed));
}

void SimPlatform::setState(const SimState& state)
{
    machine_.replace(state);
}

} // namespace quillon
