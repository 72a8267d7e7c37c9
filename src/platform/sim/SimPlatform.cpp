#include "platform/sim/SimPlatform.h"

namespace quillon {

SimPlatform::SimPlatform(const QString& stateFile) : machine_(stateFile)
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

void SimPlatform::setState(const SimState& state)
{
    machine_.replace(state);
}

} // namespace quillon
