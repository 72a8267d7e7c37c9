#pragma once

#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

#include <vector>

namespace quillon {

// The way a program without rights hands its changes to the part of Quillon that has them:
// the apply helper through pkexec on Linux, the apply service's pipe on Windows. Run answers
// one code per step, or throws PlatformError with the reason when nothing could be applied.
class ApplyChannel {
public:
    virtual ~ApplyChannel() = default;
    virtual std::vector<ResultCode> Run(const ApplyRequest& request) const = 0;
};

} // namespace quillon
