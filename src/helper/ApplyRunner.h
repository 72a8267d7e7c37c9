#pragma once

#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

#include <QString>

#include <vector>

namespace quillon {

class AdapterConfigService;
class MachineIdentity;

// The outcome of one request: a refused request (the adapter does not exist, a value the
// backend would refuse) changes nothing and says why; an accepted one has a code per step.
struct ApplyOutcome {
    std::vector<ResultCode> codes;
    QString refusal;
    ResultCode refusalCode = rc::Done; // the backend's code for the value that was refused
};

// Applies a decoded request through the same backend the program uses when it has the rights
// itself. Every step's values are checked before the first step changes anything.
ApplyOutcome RunApplyRequest(const ApplyRequest& request, AdapterConfigService& adapters,
                             MachineIdentity& identity);

} // namespace quillon
