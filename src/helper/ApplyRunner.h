#pragma once

#include "platform/privileged/ApplySteps.h"

namespace quillon {

// Applies a decoded request through the same backend the program uses when it has the rights
// itself, each step's values checked as the Linux backend would take them.
ApplyOutcome RunApplyRequest(const ApplyRequest& request, AdapterConfigService& adapters,
                             MachineIdentity& identity);

} // namespace quillon
