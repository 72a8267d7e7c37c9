#pragma once

#include "platform/Platform.h"

#include <memory>

namespace quillon {

// The simulated machine when QUILLON_PLATFORM=sim (state file from QUILLON_SIM_STATE),
// otherwise the real backend of this operating system.
std::unique_ptr<Platform> CreatePlatformFromEnvironment();

} // namespace quillon
